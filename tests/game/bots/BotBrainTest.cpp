/*
 * Drives the nextbots' decisions in a small level and checks which state each bot ends up in:
 * idle, patrol, chase, a run at the player or the pause after a strike. Tests spawn bots and
 * runners, let a frame pass so they start, then hand over a target or a strike and step time. The
 * round's clock decides when bots try to intercept the player, and the object registry decides
 * which bot is nearest. Several tests point the clock at a config of their own to make those
 * moments come early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "game/bots/ChasingState.h"
#include "game/bots/IdleState.h"
#include "game/bots/PaetronState.h"
#include "game/bots/PrepareNextAttack.h"
#include "game/bots/TimeManager.h"
#include "game/bots/TryingReachPlayerState.h"
#include "game/state/GameConfig.h"
#include "support/BotWorld.h"
#include "support/PlayerWorld.h"

using namespace engine;

namespace {

class BotBrain : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.error.empty()) << w.error; }

    BotWorld w;
};

// States are compared by address: each bot owns its state objects, and the current one is a
// pointer to one of them.
bool Chasing(const BaseBotController& bot) {
    return bot.currBotState == bot.chasingState();
}

} // namespace

TEST_F(BotBrain, AWallBlocksTheViewOnlyWhenTheWallObjectStandsNearerThanTheTarget) {
    // The west divider's object stands at (-10.75, 1.5, 0); it spans x -20 .. -1.5 along z = 0.
    const struct {
        glm::vec3 bot, target;
        bool seen;
        const char* why;
    } cases[] = {
        {{-10, 0, -5}, {-10, 0, 5}, false, "wall object nearer than the target"},
        {{-3, 0, -2}, {-3, 0, 2}, true, "the ray crosses the wall, but its object stands beyond the target"},
        {{-10, 0, 5}, {-6, 0, 5}, true, "same room"},
    };
    // Bot and runner are destroyed at the end of each row, so the next row's ray meets nothing
    // left over from it.
    for (const auto& c : cases) {
        BaseBotController& bot = w.Spawn(c.bot);
        Runner& runner = SpawnRunner(c.target);
        w.Frames(1);
        // The target is only noted here. The sight test that may start the chase runs in the
        // following frame.
        bot.SetCurrTarget(runner);
        w.Frames(1);
        EXPECT_EQ(Chasing(bot), c.seen) << c.why;
        Destroy(bot.sceneObject());
        Destroy(runner.sceneObject());
        w.Frames(1);
    }
}

TEST_F(BotBrain, AChaseOutlivesTheSensorUntilLostTargetDistanceThenSearchesWithHalfTheRadius) {
    BaseBotController& bot = w.Spawn({-10, 0, 8});
    Runner& runner = SpawnRunner({-7, 0, 8});
    w.Frames(1);
    const float radius = bot.currPaetronRadius;
    const float lost = bot.botConfig->lostTargetDistance;
    bot.SetCurrTarget(runner);
    w.Frames(1);
    ASSERT_TRUE(Chasing(bot));

    // This is what the sensor reports when the runner leaves it. In a chase the target is kept,
    // and distance alone decides from there on.
    bot.LooseTarget();
    // The runner is placed relative to where the bot is now, since the bot has been moving towards
    // it. Half a unit either side of the limit leaves room for one frame of movement.
    runner.transform().SetPosition(bot.transform().position() + glm::vec3(lost - 0.5f, 0, 0));
    w.Frames(1);
    EXPECT_TRUE(Chasing(bot)) << "leaving the sensor does not end a chase";
    EXPECT_EQ(bot.Target(), &runner);

    runner.transform().SetPosition(bot.transform().position() + glm::vec3(lost + 0.5f, 0, 0));
    w.Frames(1);
    EXPECT_EQ(bot.currBotState, bot.idleState());
    EXPECT_EQ(bot.Target(), nullptr);
    EXPECT_FLOAT_EQ(bot.currPaetronRadius, radius * 0.5f);

    // No frame runs between the two calls, so the bot is still idle when the loss arrives and the
    // target is dropped at once.
    bot.SetCurrTarget(runner);
    bot.LooseTarget();
    EXPECT_EQ(bot.Target(), nullptr) << "outside a chase the sensor's loss drops the target";
}

TEST_F(BotBrain, ADeadTargetEndsTheChaseNextFrame) {
    BaseBotController& bot = w.Spawn({-10, 0, 8});
    Runner& runner = SpawnRunner({-8, 0, 8});
    w.Frames(1);
    bot.SetCurrTarget(runner);
    w.Frames(1);
    ASSERT_TRUE(Chasing(bot));
    // The runner stays two units or less away and in view, so its death is the only reason for the
    // chase to end.
    runner.dead = true;
    w.Frames(1);
    EXPECT_EQ(bot.currBotState, bot.idleState());
}

TEST_F(BotBrain, TheHalvedRadiusIsRestoredAfterTheDelayOfTheRound) {
    GameConfig config;
    config.TimeCoef = 10;
    BaseBotController& bot = w.Spawn({-10, 0, 8});
    w.Frames(1);
    TimeManager& clock = *TimeManager::instance;
    clock.gameConfig = &config;
    const float radius = bot.originPaetronRadius;

    clock.playTime = 60.0f; // 12 - 60 / 10 = 6 s
    bot.OnLooseTarget();
    // Each loss halves the radius that is in force, so two in a row leave a quarter of it.
    bot.OnLooseTarget();
    EXPECT_FLOAT_EQ(bot.currPaetronRadius, radius * 0.25f);
    // The restore is due at 6 s: at 5.8 s the radius is still a quarter, and at 6.2 s it is back.
    // It is set to the original value, not doubled, so one restore undoes both halvings.
    w.Step(5.8f);
    EXPECT_FLOAT_EQ(bot.currPaetronRadius, radius * 0.25f);
    w.Step(0.4f);
    EXPECT_FLOAT_EQ(bot.currPaetronRadius, radius) << "the first restore brings the full radius back";

    // By the same formula the delay would be 12 - 150 / 10 = -3 s. With no time left for a search,
    // the radius isn't reduced.
    clock.playTime = 150.0f; // late in the round: no search at all
    bot.OnLooseTarget();
    w.Frames(2);
    EXPECT_FLOAT_EQ(bot.currPaetronRadius, radius);
}

TEST_F(BotBrain, AtTheInterceptionMomentTheNearestRunsAtThePlayerAndTheOthersCrossItsPathOnce) {
    std::vector<nlohmann::json> states;
    // The observer writes to a local vector through a reference, so it has to be taken off before
    // this test returns. The checks made while it is installed do not end the test when they fail.
    Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "bot_state") {
            states.push_back(e);
        }
    });
    GameConfig config;
    config.timeBotTryToReachPlayer = 0.5f;
    // The player starts at (0, 0, -8).
    BaseBotController& near = w.Spawn({-6, 0, -8});
    // The first bot stands 6 units from the player and this one about 15, so which is nearest is
    // not in doubt.
    BaseBotController& far = w.Spawn({-15, 0, -10});
    w.Frames(1);
    TimeManager::instance->gameConfig = &config;
    // Bots idle for a second before they patrol. By then the interception moment of 0.5 s has
    // passed, so the choice is made as soon as the patrol begins.
    w.Step(1.05f);

    EXPECT_EQ(near.currBotState, near.tryingReachPlayerState());
    EXPECT_EQ(far.currBotState, far.paetronState());
    EXPECT_TRUE(far.hasChoosePointCrossPlayer);
    EXPECT_FALSE(near.hasChoosePointCrossPlayer);

    // A new patrol would be another chance to send the bot across. The flag stays set through both
    // changes, and only the clock's reset clears it.
    far.ChangeToIdle();
    far.ChangeToPaetron();
    EXPECT_TRUE(far.hasChoosePointCrossPlayer) << "sent across only once per reset";

    TimeManager::instance->ResetCounter();
    EXPECT_FALSE(far.hasChoosePointCrossPlayer);
    Trace::SetObserver(nullptr);

    // Two idle entries and one change for each bot make at least four, which also covers the
    // indexing below.
    ASSERT_GE(states.size(), 4u);
    EXPECT_EQ(states[0]["bot"], 0);
    EXPECT_EQ(states[0]["state"], "IdleState");
    EXPECT_EQ(states[1]["bot"], 1);
    bool nearRan = false;
    for (const auto& e : states) {
        nearRan = nearRan || (e["bot"] == 0 && e["state"] == "TryingReachPlayerState");
    }
    EXPECT_TRUE(nearRan);
}

// The search accepts a bot only if it is strictly nearer than the best so far, starting from 1000.
// A bot at 1000 is therefore ignored and one at 999 is found. With distances 10, 3 and 3 the
// second bot wins, because the third is no nearer.
TEST_F(BotBrain, TheNearestBotIsStrictlyNearestWithinTheLimitAndTiesKeepTheEarlierSpawn) {
    const glm::vec3 at = w.player->transform().position();
    const struct {
        std::vector<glm::vec3> offsets;
        int nearest;
    } cases[] = {
        {{}, -1},
        {{{5, 0, 0}, {0, 0, 5}}, 0},
        {{{10, 0, 0}, {3, 0, 0}, {3, 0, 0}}, 1},
        {{{1000, 0, 0}}, -1},
        {{{1000, 0, 0}, {999, 0, 0}}, 1},
    };
    for (const auto& c : cases) {
        MapObjectManager& objects = *w.objects;
        // The list is emptied between rows. Bots of earlier rows still exist as objects, but they
        // can no longer be found through the registry.
        objects.bots.clear();
        for (const glm::vec3& offset : c.offsets) {
            SceneObject& o = CreateObject("bot");
            o.transform().SetPosition(at + offset);
            objects.AddBot(o.AddComponent<BaseBotController>());
        }
        // The index is the bot's place in the order of adding; -1 means that no bot qualified.
        const int index = objects.IndexOf(objects.GetNearestBot());
        EXPECT_EQ(index, c.nearest) << c.offsets.size() << " bots";
    }
}

TEST_F(BotBrain, TheRandomMonsterIsDrawnOnceForTheWholeRound) {
    // A negative id asks for a draw. The first bot to start writes its result back to this shared
    // value, and the second finds it set and takes the same monster.
    GameData::botId = -1;
    BaseBotController& first = w.Spawn({-10, 0, 8});
    BaseBotController& second = w.Spawn({-12, 0, 8});
    w.Frames(1);
    const int drawn = GameData::botId;
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, static_cast<int>(w.tuning->listBotSO().listBots.size()));
    EXPECT_EQ(first.botConfig, w.tuning->listBotSO().listBots[static_cast<std::size_t>(drawn)]);
    EXPECT_EQ(second.botConfig, first.botConfig);
    EXPECT_EQ(first.agent->speed, first.botConfig->normalSpeed);
}

TEST_F(BotBrain, AfterStrikingThePlayerTheChaseResumesOnlyIfThePlayerIsAliveAndNear) {
    const struct {
        bool dies;
        glm::vec3 botAfterStrike; // the strike knocks the player from (0, 0, -8) towards +x
        bool resumes;
    } cases[] = {
        {false, {-3, 0, -8}, true},
        {true, {-3, 0, -8}, false},
        {false, {-18, 0, -8}, false},
    };
    w.Frames(2);
    for (const auto& c : cases) {
        // The row that kills the player leaves this set, and a dead player could not be chased in
        // the next one.
        w.player->isDie = false;
        BaseBotController& bot = w.Spawn({-3, 0, -8});
        w.Frames(1);
        bot.SetCurrTarget(*w.player);
        w.Frames(1);
        ASSERT_TRUE(Chasing(bot));
        bot.AttackPlayer(&w.player->sceneObject());
        ASSERT_EQ(bot.currBotState, bot.prepareAtkState());
        EXPECT_EQ(bot.Target(), nullptr) << "leaving the chase drops the target";
        bot.agent->Warp(c.botAfterStrike);
        w.player->isDie = c.dies;
        w.Step(0.5f);
        // The pause lasts about a second and 0.5 s of it has gone. If this touch restarted it, the
        // bot would still be pausing at 1.05 s and the checks below would fail.
        bot.AttackPlayer(&w.player->sceneObject()); // a further touch does not restart the pause
        EXPECT_EQ(bot.currBotState, bot.prepareAtkState());
        w.Step(0.55f);
        EXPECT_EQ(Chasing(bot), c.resumes);
        EXPECT_EQ(bot.currBotState == bot.paetronState(), !c.resumes);
        Destroy(bot.sceneObject());
        w.Frames(1);
    }
}

TEST_F(BotBrain, CrossingPointsAreMirroredBeyondTheSpotAheadOfThePlayerAndKeptInTheLevel) {
    // The point is mirrored through the second argument, twice the second minus the first: x is 2
    // * 4 - 1 = 7, y is 0 - 2 = -2 and z is -2 - 3 = -5.
    EXPECT_EQ(MapObjectManager::GetTargetPointIfNotNearestBot({1, 2, 3}, {4, 0, -1}), glm::vec3(7, -2, -5));
    w.Frames(1);
    // The player faces +z from (0, 0, -8): the spot ahead is (0, y, 2).
    const glm::vec3 ahead = w.objects->GetAheadPlayerPos();
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 2.0f, 1e-3f);
    BaseBotController& bot = w.Spawn({-10, 0, -8});
    w.Frames(1);
    // From (-10, -8) in x and z, mirrored through the spot ahead at (0, 2), the result is (10,
    // 12). The height comes from the mesh.
    const glm::vec3 cross = bot.CalculatePosIfNotNearestBot();
    EXPECT_NEAR(cross.x, 10.0f, 1e-2f);
    EXPECT_NEAR(cross.z, 12.0f, 1e-2f);
    EXPECT_EQ(cross.y, 0.0f);
    const glm::vec3 beyond = bot.GetValidPointInNavMesh({60, 0, 5});
    EXPECT_LE(beyond.x, 20.0f) << "clamped to the level's edge, then onto the mesh";
    EXPECT_GT(beyond.x, 17.0f);
}

TEST(BotSight, ATargetBeyondTheRayIsNeverChasedButIsTestedAgainEveryFrame) {
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    BaseBotController* bot = nullptr;
    {
        ObjectBatch batch;
        bot = NextBotTemplate::Spawn({0, 0, 150}).GetComponent<BaseBotController>();
    }
    Runner& runner = SpawnRunner({0, 0.5f, 0});
    // A wide sphere gives the sight ray something it can't narrowly miss, so only distance decides
    // the outcome.
    runner.GetSceneObject().GetComponent<SphereCollider>()->radius = 1.0f;
    w.world.Frames(1);
    // The target is set once. It is kept through ten frames without sight, so moving the runner
    // closer is enough to start the chase.
    bot->SetCurrTarget(runner);
    w.world.Frames(10);
    EXPECT_FALSE(Chasing(*bot)) << "150 units: the ray finds nothing";
    runner.transform().SetPosition({0, 0.5f, 80});
    w.world.Frames(1);
    EXPECT_TRUE(Chasing(*bot)) << "70 units: the ray meets the target";
    const auto states = w.Events("bot_state");
    // Ten failed sight tests add no events: only the first idle state and the chase are reported.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["bot"], -1) << "no registry: not registered";
    EXPECT_EQ(states[0]["state"], "IdleState");
    EXPECT_EQ(states[1]["state"], "ChasingState");
}

TEST_F(BotBrain, WanderingPointsStayWithinTheRadiusInForce) {
    BaseBotController& bot = w.Spawn({0, 0, 8});
    w.Frames(1);
    for (const float radius : {4.0f, 2.0f}) {
        bot.currPaetronRadius = radius;
        float farthest = 0.0f;
        for (int i = 0; i < 50; ++i) {
            bot.ChoosePaetronDestination();
            // The distance is measured in the plane, because the mesh may lie at another height
            // than the bot's origin.
            const glm::vec3 d = bot.agent->destination() - bot.transform().position();
            farthest = std::max(farthest, glm::length(glm::vec2(d.x, d.z)));
        }
        // The small allowance covers points shifted onto the mesh. The lower bound shows that 50
        // draws spread out and do not gather around the bot.
        EXPECT_LE(farthest, radius + 0.05f);
        EXPECT_GT(farthest, radius * 0.5f);
    }
}

TEST_F(BotBrain, ALoneBotAtThePatrolStartRunsAtThePlayerHalfTheTimeElseCrossesItsPath) {
    GameConfig config;
    // With a limit of zero the interception moment has already come, so every patrol start in the
    // loop has to choose between the run and the crossing.
    config.timeBotTryToReachPlayer = 0.0f;
    BaseBotController& bot = w.Spawn({-10, 0, 8});
    w.Frames(1);
    TimeManager& clock = *TimeManager::instance;
    clock.gameConfig = &config;
    clock.counter = 1.0f;
    clock.isCounting = false;
    Random::InitState(7);
    int runs = 0;
    constexpr int TRIALS = 200;
    for (int i = 0; i < TRIALS; ++i) {
        bot.ChangeToIdle();
        // A bot is sent across once per reset, so the flag is cleared to make each trial a new
        // choice.
        bot.hasChoosePointCrossPlayer = false;
        clock.counter = 1.0f; // leaving a run resets the clock
        bot.ChangeToPaetron();
        // Starting a patrol can end in another state: the run is entered from within that call, so
        // the outcome is known without running a frame.
        if (bot.currBotState == bot.tryingReachPlayerState()) {
            ++runs;
            EXPECT_FALSE(bot.hasChoosePointCrossPlayer);
        } else {
            EXPECT_TRUE(bot.hasChoosePointCrossPlayer);
        }
    }
    // About 100 of the 200 trials should be runs, and 61 to 139 are accepted. The fixed seed makes
    // the count the same on each run.
    EXPECT_GT(runs, TRIALS * 3 / 10);
    EXPECT_LT(runs, TRIALS * 7 / 10);
}

TEST_F(BotBrain, TwoBotsTouchingThePlayerAtOnceBothPauseButOnlyTheFirstStrikeCosts) {
    BaseBotController& a = w.Spawn({-2, 0, -8});
    BaseBotController& b = w.Spawn({2, 0, -8});
    w.Frames(2);
    const float health = w.player->hpSO->value;
    a.AttackPlayer(&w.player->sceneObject());
    b.AttackPlayer(&w.player->sceneObject());
    // The first bot's damage is taken off once. The second strike lands in the same frame and
    // costs nothing, but its bot pauses all the same.
    EXPECT_FLOAT_EQ(w.player->hpSO->value, health - a.botConfig->damage);
    EXPECT_EQ(a.currBotState, a.prepareAtkState());
    EXPECT_EQ(b.currBotState, b.prepareAtkState());
}

// Something tagged as the player that is not one (a decoy) takes no strike: the nextbot logs it,
// keeps going as it was and does not pause; a missing object is ignored without a word.
TEST_F(BotBrain, AStrikeOnAnObjectThatIsNotThePlayerIsLoggedAndSkipped) {
    BaseBotController& bot = w.Spawn({-2, 0, -8});
    Runner& decoy = SpawnRunner({-1, 0, -8}, "Player");
    decoy.sceneObject().name = "decoy";
    w.Frames(2);
    BaseBotState* before = bot.currBotState;
    const float health = w.player->hpSO->value;
    // The capture starts after the spawning frames, so the single line counted below comes from
    // the two strikes.
    LogCapture log;
    bot.AttackPlayer(&decoy.sceneObject());
    bot.AttackPlayer(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "HERE decoy"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(bot.currBotState, before) << "no pause after a strike that did not land";
    EXPECT_FLOAT_EQ(w.player->hpSO->value, health);
}

TEST_F(BotBrain, ASpawnedBotIdlesASecondThenWalksOffOnPatrol) {
    Random::InitState(3);
    BaseBotController& bot = w.Spawn({-10, 0, 8});
    const glm::vec3 start = bot.transform().position();
    // 0.9 s and 1.1 s lie on either side of the one-second idle time. The seed set above makes the
    // patrol point, and so the distance walked, repeatable.
    w.Step(0.9f);
    EXPECT_EQ(bot.currBotState, bot.idleState());
    w.Step(0.2f);
    ASSERT_EQ(bot.currBotState, bot.paetronState());
    w.Step(1.5f);
    EXPECT_GT(glm::distance(bot.transform().position(), start), 1.0f);
    EXPECT_EQ(bot.agent->speed, bot.botConfig->normalSpeed);
}
