// The nextbot's timings, speeds, interception clock, sensor and debug spawn, each pinned so that a
// one-line slip in the brain shows up as a failing case.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "game/bots/BotManager.h"
#include "game/bots/ChasingState.h"
#include "game/bots/CheatPanel.h"
#include "game/bots/IdleState.h"
#include "game/bots/PaetronState.h"
#include "game/bots/PrepareNextAttack.h"
#include "game/bots/TimeManager.h"
#include "game/bots/TryingReachPlayerState.h"
#include "game/state/GameConfig.h"
#include "support/BotWorld.h"

using namespace engine;

namespace {

// A tolerance no remaining distance reaches, and one every remaining distance is within.
constexpr float NEVER_ARRIVES = -1.0f;
constexpr float ARRIVES_AT_ONCE = 1e6f;

// A threshold the interception clock never reaches in these tests.
GameConfig QuietClock() {
    // Only the threshold differs from a default GameConfig. The clock keeps a pointer to its
    // config, so callers store the returned value in a local variable and pass that variable's
    // address.
    GameConfig config;
    config.timeBotTryToReachPlayer = 1e6f;
    return config;
}

// Compares state objects by address: each bot hands out its own chasing state, so the pointer
// identifies the state without any type check.
bool Chasing(const BaseBotController& bot) {
    return bot.currBotState == bot.chasingState();
}

} // namespace

// Config and counter are written directly and no frame runs in between, so each row tests the
// comparison alone: 30.0 against a threshold of 30.0 is not yet the moment, 30.01 is.
TEST(BotInterception, TheMomentComesOnlyOnceTheCounterIsStrictlyPastTheThreshold) {
    TestWorld world;
    auto& clock = CreateObject("clock").AddComponent<TimeManager>();
    GameConfig config;
    clock.gameConfig = &config;
    const struct {
        float threshold, counter;
        bool moment;
    } cases[] = {
        {30.0f, 29.99f, false}, {30.0f, 30.0f, false},
        {30.0f, 30.01f, true},  {0.0f, 0.0f, false}, // a zero threshold before any time has passed
        {0.0f, 0.001f, true},
    };
    for (const auto& c : cases) {
        // The clock reads its threshold through the pointer set above, so changing the config here
        // is enough for the next call.
        config.timeBotTryToReachPlayer = c.threshold;
        clock.counter = c.counter;
        EXPECT_EQ(clock.AtMomentBotReachPlayer(), c.moment) << "counter " << c.counter << ", threshold " << c.threshold;
    }
}

// Runs each state twice, in a fresh world each time. With instant arrival the one-second hold
// decides when it ends; with no arrival the time-out does, 12 s for the patrol and 30 s for the
// run.
TEST(BotTimedStates, EachHoldsASecondEvenWhenArrivedAndEndsAtItsTimeOutWhenNever) {
    const struct {
        const char* name;
        std::function<void(BaseBotController&)> enter;
        // Looked up through the bot at check time, because the state objects belong to a bot that
        // is spawned only inside the loop.
        std::function<const BaseBotState*(const BaseBotController&)> state, next;
        float timeOut;
    } cases[] = {
        {"patrol", [](BaseBotController& b) { b.ChangeToPaetron(); },
         [](const BaseBotController& b) -> const BaseBotState* { return b.paetronState(); },
         [](const BaseBotController& b) -> const BaseBotState* { return b.idleState(); }, 12.0f},
        {"run to the player", [](BaseBotController& b) { b.ChangeToTryingReachPlayer(); },
         [](const BaseBotController& b) -> const BaseBotState* { return b.tryingReachPlayerState(); },
         [](const BaseBotController& b) -> const BaseBotState* { return b.paetronState(); }, 30.0f},
    };
    for (const auto& c : cases) {
        for (const bool arrives : {true, false}) {
            BotWorld w;
            ASSERT_TRUE(w.error.empty()) << w.error;
            GameConfig config = QuietClock();
            BaseBotController& bot = w.Spawn({-10, 0, 8});
            w.Frames(1);
            // Keeps the interception moment from arising during the wait, which would otherwise be
            // a further influence on a state lasting up to 30 s.
            TimeManager::instance->gameConfig = &config;
            // Set before entering the state, so the chosen tolerance already holds on the state's
            // first update.
            bot.distanceTolerance = arrives ? ARRIVES_AT_ONCE : NEVER_ARRIVES;
            c.enter(bot);
            ASSERT_EQ(bot.currBotState, c.state(bot)) << c.name;
            // One that never arrives also stays put, so it cannot reach the end of its path either.
            bot.agent->SetStopped(!arrives);
            // The two checks bracket this moment by 0.1 s on either side: a patrol that never
            // arrives must still run at 11.9 s and be idle by 12.1 s, while one that arrives is
            // checked at 0.9 s and 1.1 s.
            const float ends = arrives ? 1.0f : c.timeOut;
            w.Step(ends - 0.1f);
            EXPECT_EQ(bot.currBotState, c.state(bot)) << c.name << (arrives ? ", arrived at once" : ", never arrives");
            w.Step(0.2f);
            EXPECT_EQ(bot.currBotState, c.next(bot)) << c.name << (arrives ? ", arrived at once" : ", never arrives");
        }
    }
}

// Moves the player after the run has begun and checks that the agent's destination stays at the
// old place. The tolerance that never counts as arrival keeps the run going through both checks.
TEST(BotTimedStates, TheRunHeadsForWhereThePlayerStoodOnEntryNotWhereItGoes) {
    BotWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    GameConfig config = QuietClock();
    BaseBotController& bot = w.Spawn({-15, 0, -12});
    w.Frames(1);
    TimeManager::instance->gameConfig = &config;
    bot.distanceTolerance = NEVER_ARRIVES;
    // A copy by value, so moving the player below does not change it.
    const glm::vec3 held = w.player->transform().position();
    bot.ChangeToTryingReachPlayer();
    ASSERT_EQ(bot.currBotState, bot.tryingReachPlayerState());
    // Establishes the starting point: without it, the later checks could not tell a held
    // destination from one that was never set to the player's place.
    ASSERT_LT(glm::distance(bot.agent->destination(), held), 0.5f);

    const glm::vec3 moved(12, 0, -10);
    w.player->transform().SetPosition(moved);
    // The steps add up, so the checks fall at 0.5 s and 1.5 s after entry.
    for (const float seconds : {0.5f, 1.0f}) { // inside the first second and after it
        w.Step(seconds);
        ASSERT_EQ(bot.currBotState, bot.tryingReachPlayerState());
        EXPECT_LT(glm::distance(bot.agent->destination(), held), 0.5f);
        // Together with the check above this rules out a pass in which the old and new places
        // happen to lie close to each other.
        EXPECT_GT(glm::distance(bot.agent->destination(), moved), 5.0f);
    }
}

// Each row brings a bot into a state, marks the clock and the crossing-point flag with known
// values, then lets the state end. Ending a chase or a run must clear both marks; ending a patrol
// or an idle must leave both alone.
TEST(BotInterception, OnlyTheEndOfAChaseOrOfARunResetsTheClock) {
    using Bot = BaseBotController;
    const struct {
        const char* how;
        // Puts the bot into the state; returns false when it could not.
        std::function<bool(BotWorld&, Bot&, Runner&)> begin;
        // Does whatever makes the state end. It is empty for states that end by themselves once
        // enough frames have passed.
        std::function<void(BotWorld&, Bot&, Runner&)> end;
        bool resets;
    } cases[] = {
        {"a chase whose target dies",
         [](BotWorld& w, Bot& b, Runner& r) {
             b.SetCurrTarget(r);
             w.Frames(1);
             return Chasing(b);
         },
         [](BotWorld&, Bot&, Runner& r) { r.dead = true; }, true},
        {"a chase whose target gets away",
         [](BotWorld& w, Bot& b, Runner& r) {
             b.SetCurrTarget(r);
             w.Frames(1);
             return Chasing(b);
         },
         [](BotWorld&, Bot& b, Runner& r) {
             // One unit beyond lostTargetDistance, measured from the bot's present position, so
             // the row holds for whatever distance the config carries.
             r.transform().SetPosition(b.transform().position() + glm::vec3(b.botConfig->lostTargetDistance + 1, 0, 0));
         },
         true},
        {"a chase that strikes the player",
         [](BotWorld& w, Bot& b, Runner&) {
             // Puts the bot two units from the player before the target is set, so the chase
             // starts within close range.
             b.agent->Warp(w.player->transform().position() + glm::vec3(-2, 0, 0));
             b.SetCurrTarget(*w.player);
             w.Frames(1);
             return Chasing(b);
         },
         [](BotWorld& w, Bot& b, Runner&) { b.AttackPlayer(&w.player->sceneObject()); }, true},
        {"a run that arrives",
         [](BotWorld&, Bot& b, Runner&) {
             // With every distance counted as arrival, the run ends as soon as its one-second hold
             // is over, well inside the frame limit below.
             b.distanceTolerance = ARRIVES_AT_ONCE;
             b.ChangeToTryingReachPlayer();
             return b.currBotState == b.tryingReachPlayerState();
         },
         [](BotWorld&, Bot&, Runner&) {}, true},
        {"a patrol that arrives",
         [](BotWorld&, Bot& b, Runner&) {
             b.distanceTolerance = ARRIVES_AT_ONCE;
             b.ChangeToPaetron();
             return b.currBotState == b.paetronState();
         },
         [](BotWorld&, Bot&, Runner&) {}, false},
        {"an idle that ends", [](BotWorld&, Bot& b, Runner&) { return b.currBotState == b.idleState(); },
         [](BotWorld&, Bot&, Runner&) {}, false},
    };
    for (const auto& c : cases) {
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        GameConfig config = QuietClock();
        BaseBotController& bot = w.Spawn({-10, 0, 8});
        // Three units from the bot along x, near enough for the rows that chase the runner.
        Runner& runner = SpawnRunner({-7, 0, 8});
        w.Frames(1);
        TimeManager& clock = *TimeManager::instance;
        clock.gameConfig = &config;
        ASSERT_TRUE(c.begin(w, bot, runner)) << c.how;
        // Remembered so that the loop below can notice any change of state, whichever state comes
        // next.
        const BaseBotState* during = bot.currBotState;
        // Written after begin, so that nothing done while entering the state can be mistaken for
        // the reset at its end. Both values differ clearly from those a reset leaves behind.
        clock.counter = 50.0f;
        bot.hasChoosePointCrossPlayer = true;
        c.end(w, bot, runner);
        // Stops on the first frame with a new state, so a clock that was reset has had almost no
        // time to count up again. The limit keeps a state that never ends from looping forever.
        for (int frame = 0; frame < 150 && bot.currBotState == during; ++frame) {
            w.Frames(1);
        }
        // Needed for the rows that expect no reset: a state that never ended would leave the marks
        // untouched and pass for the wrong reason.
        ASSERT_NE(bot.currBotState, during) << c.how << " did not end";
        // A clock left alone stays at 50 or above and a reset one is close to zero, so 1.0
        // separates them while allowing for a frame or so of counting after the reset.
        EXPECT_EQ(clock.counter < 1.0f, c.resets) << c.how << ": counter " << clock.counter;
        EXPECT_EQ(!bot.hasChoosePointCrossPlayer, c.resets) << c.how;
    }
}

// Covers each way into a state that the table lists, including the return to a chase after a
// strike, since each entry has to set the agent's speed again and not rely on what the previous
// state left.
TEST(BotSpeeds, TheChaseRunsAtChasingSpeedAndEveryOtherMoveAtNormalSpeed) {
    using Bot = BaseBotController;
    // Set into the agent before each change, so a change that sets no speed shows.
    constexpr float STALE = 123.0f;
    const struct {
        const char* state;
        std::function<void(BotWorld&, Bot&, Runner&)> enter;
        bool chasing;
    } cases[] = {
        {"idle",
         [](BotWorld&, Bot& b, Runner&) {
             // The bot starts out idle, so it goes to patrol first; the change to idle is then a
             // real one.
             b.ChangeToPaetron();
             b.agent->speed = STALE;
             b.ChangeToIdle();
         },
         false},
        {"patrol",
         [](BotWorld&, Bot& b, Runner&) {
             b.agent->speed = STALE;
             b.ChangeToPaetron();
         },
         false},
        {"run to the player",
         [](BotWorld&, Bot& b, Runner&) {
             b.agent->speed = STALE;
             b.ChangeToTryingReachPlayer();
         },
         false},
        {"chase of a sighted runner",
         [](BotWorld& w, Bot& b, Runner& r) {
             b.agent->speed = STALE;
             b.SetCurrTarget(r);
             w.Frames(1);
         },
         true},
        {"chase resumed after a strike",
         [](BotWorld& w, Bot& b, Runner&) {
             // The strike needs the player close by, so the bot is moved to two units away before
             // it takes the player as its target.
             b.agent->Warp(w.player->transform().position() + glm::vec3(-2, 0, 0));
             b.SetCurrTarget(*w.player);
             w.Frames(1);
             b.AttackPlayer(&w.player->sceneObject());
             // Set after the strike, so the value can only be replaced by what happens when the
             // chase resumes.
             b.agent->speed = STALE;
             // A little over a second, long enough for the pause after the strike to end and the
             // chase to be running again.
             w.Step(1.05f);
         },
         true},
    };
    for (const auto& c : cases) {
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        GameConfig config = QuietClock();
        BaseBotController& bot = w.Spawn({-10, 0, -8});
        Runner& runner = SpawnRunner({-7, 0, -8});
        w.Frames(1);
        TimeManager::instance->gameConfig = &config;
        // Equal speeds would let a state with the wrong one pass unnoticed.
        ASSERT_NE(bot.botConfig->chasingSpeed, bot.botConfig->normalSpeed);
        c.enter(w, bot, runner);
        // Checked before the speed, so a bot that landed in the wrong state is reported as that
        // and not as a wrong speed.
        ASSERT_EQ(Chasing(bot), c.chasing) << c.state;
        // Exact equality works because the speed is assigned from the config and not computed.
        EXPECT_EQ(bot.agent->speed, c.chasing ? bot.botConfig->chasingSpeed : bot.botConfig->normalSpeed) << c.state;
    }
}

// Plays short sequences of moves, each giving the player's place and whether it is dead. A dead
// player entering is not taken as target, and one that leaves dead does not clear the target it
// already was, so the last row still holds it.
TEST(BotSensor, TheSensorIgnoresADeadPlayerBothWaysAndALivingOneLeavingEmptiesTheTarget) {
    // The bot stands behind the west divider, so it notices the player without seeing it and
    // never starts a chase that would hold the target.
    const glm::vec3 botAt(-10, 0, 1.5f), inside(-10, 0, -1.5f), outside(15, 0, -12);
    // The inside point is 3 units from the bot and the outside point about 28, which the two
    // distance checks below compare with the configured search radius.
    const struct Move {
        glm::vec3 to;
        bool dead;
    } enterAlive{inside, false}, enterDead{inside, true}, leaveAlive{outside, false}, leaveDead{outside, true};
    const struct {
        const char* what;
        std::vector<Move> moves;
        bool targetHeld;
        int looseLogs;
    } cases[] = {
        {"a living player enters", {enterAlive}, true, 0},
        {"a dead player enters", {enterDead}, false, 0},
        {"a living player enters and leaves", {enterAlive, leaveAlive}, false, 1},
        {"a player enters, dies and leaves", {enterAlive, {inside, true}, leaveDead}, true, 0},
    };
    for (const auto& c : cases) {
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        // The player waits outside before the bot exists, so the first move inside is a true entry
        // into the sensor.
        w.player->transform().SetPosition(outside);
        BaseBotController& bot = w.Spawn(botAt, true);
        w.Frames(2);
        ASSERT_LT(glm::distance(botAt, inside), bot.botConfig->searchRadius);
        ASSERT_GT(glm::distance(botAt, outside), bot.botConfig->searchRadius);
        // Created after the set-up frames, so the count covers only messages caused by the moves.
        LogCapture log;
        for (const Move& m : c.moves) {
            // The flag is set before the position and both before the frames, so the sensor meets
            // the crossing with the dead or living state already in force.
            w.player->isDie = m.dead;
            w.player->transform().SetPosition(m.to);
            w.Frames(2);
        }
        EXPECT_FALSE(Chasing(bot)) << c.what;
        EXPECT_EQ(bot.Target() == w.player, c.targetHeld) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Info, "Loose target!"), c.looseLogs) << c.what;
    }
}

TEST(BotSpawn, OneMoreFromTheDebugPanelStaysWithinTheMaximum) {
    // A press adds one bot while there is room and otherwise marks the spawning as over. With 2 at
    // start and a maximum of 3, the first press gives 3 and leaves spawnedAllBot false; only the
    // second, refused, press sets it. With 3 at start, a maximum of 5 and 4 presses, two presses
    // add a bot and the rest change nothing.
    const struct {
        int atStart, max, presses;
        int bots;        // right after the presses
        bool spawnedAll; // the timed spawning is over
        int botsLater;   // after one more interval
    } cases[] = {
        {2, 5, 1, 3, false, 4}, {2, 3, 1, 3, false, 3}, {2, 3, 2, 3, true, 3}, // the second press comes at the maximum
        {4, 4, 1, 3, true, 3}, // the first batch stopped one short of the maximum
        {3, 5, 4, 5, true, 5},
    };
    constexpr int INTERVAL = 5;
    for (const auto& c : cases) {
        BotWorld w;
        ASSERT_TRUE(w.error.empty()) << w.error;
        GameConfig config;
        config.numNextBotAtStart = c.atStart;
        config.maxNextBot = c.max;
        config.timeSpawnNextBot = INTERVAL;
        CheatPanel* panel = nullptr;
        BotManager* manager = nullptr;
        {
            // The block ends the batch before the first frame. The config and the spawn point are
            // therefore in place by the time the batch closes; the pointers are declared outside
            // because they are used afterwards.
            ObjectBatch batch;
            SceneObject& o = CreateObject("BotManager");
            manager = &o.AddComponent<BotManager>();
            manager->config = &config;
            SceneObject& point = CreateObject("point", &o.transform());
            point.transform().SetPosition({-10, 0, 8});
            manager->spawnPointTransforms.emplace_back(&point);
            panel = &CreateObject("CheatPanel").AddComponent<CheatPanel>();
        }
        // Lets the first batch appear, so the presses act on a level that already has its starting
        // bots.
        w.Frames(1);
        for (int i = 0; i < c.presses; ++i) {
            panel->Add1Bot();
        }
        const std::string name = std::to_string(c.atStart) + " at start, max " + std::to_string(c.max) + ", " +
                                 std::to_string(c.presses) + " presses";
        EXPECT_EQ(w.objects->NumBot(), c.bots) << name;
        EXPECT_EQ(manager->spawnedAllBot, c.spawnedAll) << name;
        // Past one interval but short of two, so at most one timed spawn can fall within it.
        w.Step(static_cast<float>(INTERVAL) + 0.5f);
        EXPECT_EQ(w.objects->NumBot(), c.botsLater) << name;
    }
}
