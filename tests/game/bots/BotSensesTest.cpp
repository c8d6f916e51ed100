/*
 * Checks what a nextbot notices and how often it strikes. The cases move the player by hand around
 * a spawned bot and let frames run: one reads the bot's target after each crossing of the sensor,
 * the other counts player_hit trace events during lasting contact.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Trace.h"
#include "game/state/GameTags.h"
#include "support/BotWorld.h"

using namespace engine;

namespace {

class BotSenses : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.error.empty()) << w.error; }

    void PlacePlayer(glm::vec3 p) { w.player->transform().SetPosition(p); }

    BotWorld w;
};

} // namespace

TEST_F(BotSenses, ThePlayerEnteringTheSensorBecomesTheTargetButNotWhileImmune) {
    const glm::vec3 start = w.player->transform().position();
    const glm::vec3 away = start + glm::vec3(0, 100, 0);
    w.player->sceneObject().tag = std::string(GameTags::TAG_IMMORTAL);
    BaseBotController& bot = w.Spawn(start + glm::vec3(2, 0, 0), true);
    w.Frames(3);
    // Two units is the distance at spawn, so the missing target below is due to the tag and not to
    // range.
    ASSERT_LT(2.0f, bot.botConfig->searchRadius);
    EXPECT_EQ(bot.Target(), nullptr) << "an immune player is not seen";

    w.player->sceneObject().tag = std::string(GameTags::TAG_PLAYER);
    w.Frames(3);
    EXPECT_EQ(bot.Target(), nullptr) << "the immunity ending inside the sphere is no entry";

    // Being noticed takes a fresh entry, so the player must leave for a few frames before coming
    // back.
    PlacePlayer(away);
    w.Frames(2);
    PlacePlayer(start);
    w.Frames(2);
    EXPECT_EQ(bot.Target(), w.player) << "entering again is noticed";
}

TEST_F(BotSenses, AHitBoxTouchingThePlayerStrikesOncePerCooldown) {
    int hits = 0;
    // The comparison adds 0 or 1. The observer refers to a local variable, so it is removed before
    // the test returns.
    Trace::SetObserver([&](const nlohmann::json& e) { hits += e["type"] == "player_hit"; });
    const glm::vec3 start = w.player->transform().position();
    BaseBotController& bot = w.Spawn(start + glm::vec3(1, 0, 0), true);
    const float cooldown = w.player->getHitCooldown;
    // Held against the bot: the knock-back would carry the player out of reach.
    for (int frame = 0; frame < static_cast<int>(2.5f * cooldown * 60.0f); ++frame) {
        PlacePlayer(bot.transform().position() - glm::vec3(1, 0, 0));
        w.Frames(1);
    }
    Trace::SetObserver(nullptr);
    EXPECT_EQ(hits, 3);
}
