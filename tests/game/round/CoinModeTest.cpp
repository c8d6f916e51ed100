/*
 * Plays the coin round inside a simulated player world, from placing the coins to the tenth pickup
 * that opens the win panel. CoinWorld sets the game mode, makes up a level with a chosen number of
 * spawn points and spawns the round UI and coin controller. Coins are looked up after Begin().
 * Most pickups are made by reporting a contact straight to the player, while one test walks into a
 * coin for real.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/audio/AudioEmitter.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/round/CoinModeTemplate.h"
#include "game/round/GameUIController.h"
#include "game/round/RoundUITemplate.h"
#include "game/round/SpawnCoinController.h"
#include "support/OneShots.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

// The player's world with the level's coin controller over `points` spawn points in a row ahead of
// the player, far enough that it touches none by standing still.
class CoinWorld {
public:
    // The mode is global state, so it is set before the UI and controller are spawned from their
    // templates.
    explicit CoinWorld(int points, GameMode mode = GameMode::COIN) {
        GameData::GameMode = mode;
        LevelData level;
        for (int i = 0; i < points; ++i) {
            // Six points to a row, 4 apart: point 0 lies at x -10, z 10, and point 7 at x -6, z
            // 14.
            level.coinSpawnPoints.push_back({static_cast<float>(i % 6) * 4.0f - 10.0f, 0.0f, 10.0f + (i / 6) * 4.0f});
        }
        ui = RoundUITemplate::Spawn().GetComponent<GameUIController>();
        controller = &CoinModeTemplate::Spawn(level);
    }

    bool winShown() const { return ui->winPanel->activeSelf(); }

    std::vector<SceneObject*> Coins() const { return FindObjectsWithTag("Coin"); }
    std::string counter() const { return controller->txtCoinCollect->text; }
    bool counterShown() const { return controller->txtCoinCollect->sceneObject().activeInHierarchy(); }
    // The player's body touching the coin.
    void Touch(SceneObject& coin) { w.player->OnMoverHit(*coin.GetComponent<SphereCollider>()); }

    // As a member it exists before the constructor body runs, so the templates spawn into a ready
    // world. The two pointers below own nothing.
    PlayerWorld w;
    GameUIController* ui = nullptr;
    SpawnCoinController* controller = nullptr;
};

} // namespace

TEST(CoinMode, TheLevelStartsWithACoinOnEachOfTenDistinctSpawnPointsOrAsManyAsThereArePoints) {
    // Having exactly ten points is enough. With fewer, each point gets a coin and one error is
    // logged, yet the counter still asks for ten.
    const struct {
        int points;
        int coins;
        int errors;
    } cases[] = {{30, 10, 0}, {10, 10, 0}, {6, 6, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " spawn points");
        // Created before the world, so errors logged while it is built or begun are caught too.
        LogCapture log;
        CoinWorld cw(c.points);
        ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
        cw.w.Begin();
        const std::vector<SceneObject*> coins = cw.Coins();
        EXPECT_EQ(static_cast<int>(coins.size()), c.coins);
        EXPECT_EQ(cw.controller->numCoinSpawned, c.coins);
        EXPECT_EQ(static_cast<int>(cw.controller->listCoins.size()), c.coins);
        // Two coins on the same point would merge into one entry and make the set smaller than the
        // coin count.
        std::set<std::pair<float, float>> spots;
        for (SceneObject* coin : coins) {
            const glm::vec3 p = coin->transform().position();
            spots.insert({p.x, p.z});
        }
        EXPECT_EQ(static_cast<int>(spots.size()), c.coins) << "every coin on its own spawn point";
        std::set<int> used(cw.controller->indexs.begin(), cw.controller->indexs.end());
        EXPECT_EQ(static_cast<int>(used.size()), c.coins);
        EXPECT_EQ(cw.counter(), "0/10");
        EXPECT_TRUE(cw.counterShown());
        EXPECT_TRUE(cw.controller->coinInfoPanel->activeSelf());
        EXPECT_FALSE(cw.controller->survivalInfoPanel->activeSelf()) << "the survival panel is for survival only";
        EXPECT_EQ(log.Count(LogLevel::Error, "spawn points"), c.errors);
    }
}

TEST(CoinMode, EachPickupCountsOnceAndTheTenthWins) {
    CoinWorld cw(12);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    cw.w.Begin();
    // Pickups only deactivate a coin, so these pointers stay usable throughout the loop, even
    // though the tag search no longer finds the coin.
    std::vector<SceneObject*> coins = cw.Coins();
    ASSERT_EQ(coins.size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        SceneObject& coin = *coins[static_cast<std::size_t>(n - 1)];
        cw.Touch(coin);
        EXPECT_FALSE(coin.activeSelf()) << "a coin picked up stays hidden";
        cw.Touch(coin); // the body still against it: nothing more
        // Calls the controller without going through the player, so a repeat must be ignored on
        // this path as well.
        cw.controller->CollectCoin(coin);
        EXPECT_EQ(cw.controller->numCoinCollected, n);
        EXPECT_EQ(cw.counter(), std::to_string(n) + "/10");
        EXPECT_EQ(static_cast<int>(cw.controller->listCoins.size()), 10 - n);
        const auto events = cw.w.Events("coin_collected");
        ASSERT_EQ(static_cast<int>(events.size()), n);
        EXPECT_EQ(events.back()["count"], n);
        EXPECT_EQ(cw.winShown(), n == 10);
        cw.w.world.Frame();
    }
    EXPECT_TRUE(cw.Coins().empty());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the win panel holds the round";
    EXPECT_EQ(cw.ui->OpenPanelName(), "win");
}

TEST(CoinMode, APickupRingsTheCoinAndTheRunButtonClicks) {
    CoinWorld cw(12);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    {
        ObjectBatch batch;
        // The sounds are added, and their batch closed, before Begin(); the manager's Instance is
        // read only afterwards.
        AddSoundObjects();
    }
    cw.w.Begin();
    const SimpleSoundManager& sounds = *SimpleSoundManager::Instance;
    cw.Touch(*cw.Coins().front());
    EXPECT_EQ(PlayingOneShots(), (std::vector{sounds.coin}));
    // Lets the coin's sound run out, so that the click is the only one left playing at the end.
    cw.w.world.Step(2.0f);
    // The button's corners are offsets from the right edge of the screen, so half their sum is
    // added to that corner. Offsets from (-200, 100) to (-100, 200) on a screen 1280 wide would
    // put the tap at (1130, 150).
    cw.w.fingers.Tap(glm::vec2(PlayerWorld::SCREEN.x, 0.0f) + (PlayerTemplate::RUN_MIN + PlayerTemplate::RUN_MAX) * 0.5f);
    cw.w.world.Frames(2);
    ASSERT_TRUE(cw.w.runToggle->isOn);
    EXPECT_EQ(PlayingOneShots(), (std::vector{sounds.click_select}));
}

TEST(CoinMode, WalkingIntoACoinPicksItUp) {
    CoinWorld cw(10);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    cw.w.Begin();
    // One coin put in the player's way, as a level's spawn point would.
    SceneObject& coin = *cw.Coins().front();
    coin.transform().SetPosition(cw.w.player->transform().position() + glm::vec3(0.0f, 1.0f, 3.0f));
    cw.w.stick->SetKeyboardDirection({0, 1});
    // Ends at the pickup or after 300 frames, so a missed coin fails the test instead of hanging
    // it.
    for (int i = 0; i < 300 && coin.activeSelf(); ++i) {
        cw.w.world.Frame();
    }
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(cw.counter(), "1/10");
}

TEST(CoinMode, ADeadPlayerPicksUpNothing) {
    CoinWorld cw(10);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    cw.w.Begin();
    SceneObject& enemy = CreateObject("nextbot");
    // Far more damage than needed; the check after it makes sure the pickup really is tried by a
    // dead player.
    cw.w.player->GetHit(1000.0f, enemy);
    ASSERT_TRUE(cw.w.player->IsDie());
    SceneObject& coin = *cw.Coins().front();
    cw.Touch(coin);
    EXPECT_TRUE(coin.activeSelf()) << "the coin stays for after a revival";
    EXPECT_EQ(cw.controller->numCoinCollected, 0);
    EXPECT_EQ(cw.counter(), "0/10");
    EXPECT_TRUE(cw.w.Events("coin_collected").empty());
    EXPECT_FALSE(cw.winShown());
}

// The spawn points are the same as in a coin round, so the empty result comes from the mode and
// not from a level without places for coins.
TEST(CoinMode, SurvivalHasNoCoinsAndShowsTheSurvivalPanelInsteadOfTheCounter) {
    CoinWorld cw(10, GameMode::SURVIVAL);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    cw.w.Begin();
    EXPECT_TRUE(cw.Coins().empty());
    EXPECT_FALSE(cw.counterShown());
    EXPECT_FALSE(cw.controller->coinInfoPanel->activeSelf());
    EXPECT_TRUE(cw.controller->survivalInfoPanel->activeSelf());
}

TEST(CoinRotate, SpinsTheCoinAboutTheVerticalInPlace) {
    CoinWorld cw(10);
    ASSERT_TRUE(cw.w.error.empty()) << cw.w.error;
    cw.w.Begin();
    SceneObject& coin = *cw.Coins().front();
    const glm::vec3 at = coin.transform().position();
    const glm::vec3 facing = coin.transform().forward();
    cw.w.world.Step(0.5f);
    const glm::vec3 now = coin.transform().forward();
    EXPECT_EQ(coin.transform().position(), at);
    EXPECT_NEAR(now.y, facing.y, 1e-5f) << "about the vertical only";
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN, hence the clamp.
    const float turned = glm::degrees(std::acos(std::clamp(glm::dot(now, facing), -1.0f, 1.0f)));
    // 120 degrees a second for half a second makes 60. The tolerance of 2 degrees is one frame's
    // turn at 60 frames a second.
    EXPECT_NEAR(turned, 120.0f * 0.5f, 2.0f);
}
