/*
 * Checks how the selected monster's picture and mask reach the one material that the nextbots'
 * billboards share. Each case sets GameData::botId, adds a loader with a roster of chosen size,
 * runs frames and reads the texture paths back from that material. The material and botId are
 * shared state, so the fixture clears both texture slots first and each case sets its own botId.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Billboard.h"
#include "game/bots/BotLoader.h"
#include "game/bots/NextBotTemplate.h"
#include "support/BotWorld.h"

using namespace engine;

namespace {

// A loader on the shared material with a named picture and mask per roster entry.
BotLoader& AddLoader(std::size_t entries) {
    // Stays open until the function returns, so the material and both lists are filled in within
    // the batch.
    ObjectBatch batch;
    auto& loader = CreateObject("BotLoader").AddComponent<BotLoader>();
    loader.material = NextBotTemplate::SharedMaterial();
    for (std::size_t i = 0; i < entries; ++i) {
        loader.botSprites.push_back(Texture::FromFile("faces/" + std::to_string(i) + ".png"));
        loader.botMasks.push_back(Texture::FromFile("masks/" + std::to_string(i) + ".png"));
    }
    return loader;
}

std::string Shown(const char* property) {
    // An unset slot yields a null texture, so the path is read only after the check.
    auto texture = NextBotTemplate::SharedMaterial()->GetTexture(property);
    return texture ? texture->path : "";
}

class BotLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        // The material outlives a single case; without this, a picture left by an earlier one
        // could satisfy or spoil the checks.
        NextBotTemplate::SharedMaterial()->SetTexture(BotLoader::MAIN_TEX, nullptr);
        NextBotTemplate::SharedMaterial()->SetTexture(BotLoader::MASK_TEX, nullptr);
    }
    BotWorld w;
};

} // namespace

TEST_F(BotLoaderTest, TheSelectedMonsterIsOnTheMaterialEveryNextbotShares) {
    GameData::botId = 2;
    AddLoader(8);
    BaseBotController& a = w.Spawn({-10, 0, 8});
    BaseBotController& b = w.Spawn({-6, 0, 5});
    w.Frames(1);
    EXPECT_EQ(Shown(BotLoader::MAIN_TEX), "faces/2.png");
    EXPECT_EQ(Shown(BotLoader::MASK_TEX), "masks/2.png");
    EXPECT_EQ(a.sceneObject().GetComponent<Billboard>()->material, NextBotTemplate::SharedMaterial());
    EXPECT_EQ(b.sceneObject().GetComponent<Billboard>()->material, NextBotTemplate::SharedMaterial());
}

TEST_F(BotLoaderTest, ARandomMonsterIsShownOnceTheFirstNextbotHasPickedIt) {
    GameData::botId = -1;
    BotLoader& loader = AddLoader(8);
    w.Frames(3);
    EXPECT_FALSE(loader.applied()); // no nextbot yet: nothing picked, nothing shown
    EXPECT_EQ(Shown(BotLoader::MAIN_TEX), "");

    w.Spawn({-10, 0, 8});
    w.Frames(2);
    ASSERT_NE(GameData::botId, -1);
    EXPECT_TRUE(loader.applied());
    EXPECT_EQ(Shown(BotLoader::MAIN_TEX), "faces/" + std::to_string(GameData::botId) + ".png");

    // Later nextbots keep the round's pick.
    const int picked = GameData::botId;
    w.Spawn({-6, 0, 5});
    w.Frames(2);
    EXPECT_EQ(GameData::botId, picked);
}

TEST_F(BotLoaderTest, AMissingRosterEntryIsLoggedAndLeavesTheMaterialAlone) {
    LogCapture log;
    // Id 5 lies past the end of a three-entry roster, whose valid indices are 0 to 2.
    GameData::botId = 5;
    AddLoader(3);
    w.Frames(1);
    EXPECT_EQ(Shown(BotLoader::MAIN_TEX), "");
    EXPECT_TRUE(log.Contains("no sprite or mask for monster 5"));
}
