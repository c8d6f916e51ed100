/*
 * Builds small worlds with allies in them, advances them by frames or seconds, and checks
 * spawning, the runner counters, death, flight and how nextbots hunt allies. Results are read from
 * the controllers, from the manager's counters and from the events the world recorded. Where only
 * a position matters, a bare tagged object plays the nextbot and is handed to the ally by hand;
 * where the sensors matter, a real one is spawned and bodies are moved in and out of range. Spawn
 * direction and flight point are plain calculations and are checked without a world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavAgent.h"
#include "game/allies/AllyFleeingState.h"
#include "game/allies/AllyIdleState.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/audio/SoundObjects.h"
#include "game/bots/ChasingState.h"
#include "game/bots/IdleState.h"
#include "game/bots/PaetronState.h"
#include "game/bots/PrepareNextAttack.h"
#include "game/state/GameTags.h"
#include "support/AllyWorld.h"
#include "support/OneShots.h"

using namespace engine;

namespace {

// Reads x, y and z by index. Indexing a const json array does no bounds check, so the event must
// carry three numbers.
glm::vec3 Pos(const nlohmann::json& p) {
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// A plain stand-in for a nextbot: only its position matters to a fleeing ally.
SceneObject& Chaser(glm::vec3 position) {
    // Only a tag and a position are set here, so a test has to hand the object over itself,
    // through SetChasingBot or as the striker in GetHit.
    SceneObject& o = CreateObject("chaser");
    o.tag = std::string(GameTags::TAG_BOT);
    o.transform().SetPosition(position);
    return o;
}

} // namespace

// One ring layout. The name becomes the test's suffix, so it must be unique and made of letters
// and digits.
struct RingCase {
    const char* name;
    int numAlly;
    float radius;
    float posY;
};

class AllyRing : public ::testing::TestWithParam<RingCase> {};

// Runs once per layout and compares the recorded spawn events with the manager's position, then
// the counters with the number of allies.
TEST_P(AllyRing, AlliesSpawnAroundTheManagerAtTheRadiusAndTheCountersCountThePlayer) {
    const RingCase c = GetParam();
    AllyWorld a(c.numAlly, c.radius, c.posY);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    ASSERT_NE(a.manager, nullptr);
    const glm::vec3 centre = a.w.level.data->allyManager;
    const auto spawned = a.Events("ally_spawned");
    ASSERT_EQ(spawned.size(), static_cast<std::size_t>(c.numAlly));
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        // Allies are numbered from 0 in the order of their spawn events, so the index doubles as
        // the expected id.
        EXPECT_EQ(spawned[i]["ally"], static_cast<int>(i));
        const glm::vec3 offset = Pos(spawned[i]["pos"]) - centre;
        // The radius is the full three-dimensional length, tilted or not. A direction of (0.6,
        // -0.8, 0) at radius 4 gives the offset (2.4, -3.2, 0): length 4, but only 2.4 across the
        // ground.
        EXPECT_NEAR(glm::length(offset), c.radius, 1e-3f) << spawned[i].dump();
        if (c.posY == 0.0f) {
            EXPECT_NEAR(offset.y, 0.0f, 1e-4f) << "a level ring";
        } else {
            // The tilt shifts every ally the same way and brings it closer horizontally.
            EXPECT_GT(offset.y * c.posY, 0.0f);
            EXPECT_LT(std::hypot(offset.x, offset.z), c.radius);
        }
    }
    // The extra one is the player, so the layout with no allies still counts one runner alive.
    // AliveAllies further down leaves the player out.
    EXPECT_EQ(a.Alive(), c.numAlly + 1);
    EXPECT_EQ(a.Dead(), 0);
    const auto runners = a.Events("runners");
    // Holds for the empty ring too: the counters are announced even when nobody spawns.
    ASSERT_FALSE(runners.empty());
    EXPECT_EQ(runners.back()["alive"], c.numAlly + 1);
    EXPECT_EQ(a.manager->AliveAllies(), c.numAlly);
}

INSTANTIATE_TEST_SUITE_P(Rings, AllyRing,
                         ::testing::Values(RingCase{"None", 0, 3.0f, 0.0f}, RingCase{"Three", 3, 3.0f, 0.0f},
                                           RingCase{"EightWide", 8, 6.0f, 0.0f}, RingCase{"TiltedUp", 4, 4.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The direction is the draw with its y replaced by posY, scaled to length one. Only when that
// leaves a zero vector does the fallback along x apply.
TEST(AllyRingDirection, ADrawOfNoLengthGetsTheFixedFallbackAndOthersAreUnit) {
    struct Case {
        glm::vec3 draw;
        float posY;
        glm::vec3 expected;
    };
    // In the fourth case (0.3, 0.9, -0.4) becomes (0.3, 0, -0.4) with length 0.5, hence (0.6, 0,
    // -0.8). In the last, (3, -4, 0) has length 5, hence (0.6, -0.8, 0). With posY 2 an empty draw
    // still has a length, so it points straight up instead of falling back.
    const Case cases[] = {
        {{0.0f, 0.7f, 0.0f}, 0.0f, {1, 0, 0}}, // the draw's own y is replaced: nothing is left
        {{0.0f, 0.0f, 0.0f}, 0.0f, {1, 0, 0}},         {{0.0f, 0.0f, 0.0f}, 2.0f, {0, 1, 0}},
        {{0.3f, 0.9f, -0.4f}, 0.0f, {0.6f, 0, -0.8f}}, {{3.0f, 0.0f, 0.0f}, -4.0f, {0.6f, -0.8f, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec3 n = AllyManager::SpawnDirection(c.draw, c.posY);
        // Normalizing a zero vector divides by zero and yields NaN. The distance check would fail
        // on it too, but this one names the cause.
        EXPECT_FALSE(std::isnan(n.x) || std::isnan(n.y) || std::isnan(n.z));
        EXPECT_NEAR(glm::distance(n, c.expected), 0.0f, 1e-5f) << n.x << " " << n.y << " " << n.z;
    }
}

TEST(AllyCounters, TheCountersFollowAnAllysDeathThePlayersDeathAndRevival) {
    AllyWorld a(2);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    EXPECT_EQ(a.Alive(), 3);
    EXPECT_EQ(a.Dead(), 0);

    SceneObject& enemy = Chaser({0, 0, 10});
    // Ten times the full health, so that a single hit is enough to kill the player.
    a.w.player->GetHit(a.w.player->MAX_HP * 10.0f, enemy);
    ASSERT_TRUE(a.w.player->isDie);
    EXPECT_EQ(a.Alive(), 2);
    EXPECT_EQ(a.Dead(), 1);
    a.w.player->Revive();
    EXPECT_EQ(a.Alive(), 3);
    EXPECT_EQ(a.Dead(), 0);

    // Unlike the player's, this death must also lower AliveAllies, which goes from 2 to 1 while
    // the alive counter goes from 3 to 2.
    a.Ally(0).GetHit(25.0f, &enemy);
    EXPECT_EQ(a.Alive(), 2);
    EXPECT_EQ(a.Dead(), 1);
    EXPECT_EQ(a.manager->AliveAllies(), 1);

    // A reviving reward more than the deaths it answers never counts a runner who is not there.
    a.manager->AIRevive();
    // The first call turns 2 alive and 1 dead into 3 and 0. This one finds nobody dead and has to
    // leave both numbers alone.
    a.manager->AIRevive();
    EXPECT_EQ(a.Alive(), 3);
    EXPECT_EQ(a.Dead(), 0);
    // Nor do more deaths than runners take the alive count below zero.
    for (int i = 0; i < 5; ++i) {
        // Five deaths against three living runners: the last two must stop at zero.
        a.manager->AIDie();
    }
    EXPECT_EQ(a.Alive(), 0);

    const auto runners = a.Events("runners");
    ASSERT_GE(runners.size(), 5u);
    // Checks each recorded line, not just the final state, so a count that strays outside 0 to 3
    // and comes back is still caught.
    for (const auto& e : runners) {
        EXPECT_GE(e["alive"].get<int>(), 0);
        EXPECT_LE(e["alive"].get<int>(), 3);
    }
}

// Damage is not subtracted from health: even a strike of 0 leaves hp at 0. The whole scenario is
// repeated in a new world for each amount.
TEST(AllyStrike, AStrikeOfAnyDamageKillsAnAllyOnceAndRetagsIt) {
    for (float damage : {0.0f, 0.001f, 25.0f, 1e6f}) {
        SCOPED_TRACE(damage);
        AllyWorld a(1);
        ASSERT_TRUE(a.w.error.empty()) << a.w.error;
        AllyController& ally = a.Ally(0);
        int deaths = 0;
        ally.OnDeath.Subscribe([&] { ++deaths; });
        SceneObject& enemy = Chaser(ally.transform().position() + glm::vec3(1, 0, 0));
        // Puts the ally in flight first, so that the strike has to end a state that is running.
        ally.SetChasingBot(enemy);
        ASSERT_EQ(ally.currBotState, ally.allyFleeingState());

        ally.GetHit(damage, &enemy);
        // The repeated strike is what gives the counts below their meaning: one death callback,
        // one event and one step of the counters.
        ally.GetHit(damage, &enemy);
        EXPECT_TRUE(ally.IsDie());
        EXPECT_EQ(ally.hp, 0.0f);
        EXPECT_EQ(ally.sceneObject().tag, GameTags::TAG_DIE);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(a.Alive(), 1);
        EXPECT_EQ(a.Dead(), 1);
        EXPECT_EQ(a.Events("ally_died").size(), 1u);

        // Dead, it does nothing more: no state runs, the body stays where it fell.
        const glm::vec3 fell = ally.transform().position();
        // Two seconds is longer than the second of idling after which a living ally starts to
        // patrol, so a state still running would show as movement.
        a.w.Step(2.0f);
        EXPECT_LT(glm::distance(ally.transform().position(), fell), 0.05f);
        EXPECT_EQ(a.Dead(), 1);
    }
}

// Sets up three situations for the key: ally 0 has no pursuer, ally 1 has one, and ally 2 is
// already dead.
TEST(AllyStrike, TheDebugKeyFellsEveryLivingAllyWithOrWithoutANextbotToBlame) {
    AllyWorld a(3);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    SceneObject& enemy = Chaser(a.Ally(1).transform().position() + glm::vec3(2, 0, 0));
    a.Ally(1).SetChasingBot(enemy); // the others flee from nobody
    a.Ally(2).GetHit(10.0f, &enemy);
    ASSERT_EQ(a.Dead(), 1);

    ScriptedInput hand(600);
    hand.TapKey(Key::T);
    // The tap is only seen once frames run, so the allies are examined after two of them.
    a.w.Frames(2);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(a.Ally(i).IsDie()) << i;
    }
    EXPECT_EQ(a.Dead(), 3) << "the one already dead is not counted again";
    // The player is the one left: the key fells allies only.
    EXPECT_EQ(a.Alive(), 1);
    EXPECT_EQ(a.Events("ally_died").size(), 3u);
}

// The point is the ally's position plus the unit vector away from the nextbot times the distance.
TEST(AllyFlight, TheFlightPointLiesAwayFromTheNextbotAtTheSafeDistance) {
    struct Case {
        glm::vec3 ally, bot;
        float distance;
        glm::vec3 expected;
    };
    // In the second case the ally is 3 further along z than the nextbot; that offset shrinks to
    // length 1, is multiplied by 4, and z goes from 5 to 9. In the last case there is no offset,
    // so the fallback along x is used: 1 + 6 = 7.
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 10.0f, {-10, 0, 0}},
        {{5, 0, 5}, {5, 0, 2}, 4.0f, {5, 0, 9}},
        {{0, 2, 0}, {0, 0, 0}, 3.0f, {0, 5, 0}}, // all three axes, as the design has it
        {{1, 0, 1}, {1, 0, 1}, 6.0f, {7, 0, 1}}, // standing on the nextbot: the fixed fallback
    };
    for (const Case& c : cases) {
        const glm::vec3 p = AllyController::FleePoint(c.ally, c.bot, c.distance);
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << p.x << " " << p.y << " " << p.z;
    }
}

TEST(AllyFlight, AFleeingAllyReplansEveryIntervalAndGoesIdleOnceTheNextbotIsFarEnough) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    AllyController& ally = a.Ally(0);
    NavAgent* agent = ally.agent.get();
    ASSERT_NE(agent, nullptr);
    const glm::vec3 here = ally.transform().position();
    // A precondition: at 2 away the nextbot must be nearer than the distance that ends a flight,
    // or the ally would go idle at once.
    ASSERT_LT(2.0f, ally.safeDistance);

    SceneObject& bot = Chaser(here + glm::vec3(2, 0, 0));
    ally.SetChasingBot(bot);
    ASSERT_EQ(ally.currBotState, ally.allyFleeingState());
    a.w.Frames(2);
    const glm::vec3 first = agent->destination();
    EXPECT_LT(first.x, here.x - 2.0f) << "away from the nextbot on its east";

    // Held in place, it cannot arrive: only the interval re-plans. The nextbot leaving the sensor
    // while still near does not end the flight.
    agent->SetStopped(true);
    // The nextbot changes sides, so the old plan and a new one point in opposite directions and
    // cannot be confused.
    bot.transform().SetPosition(here + glm::vec3(-2, 0, 0));
    ally.LooseTarget();
    // Stops half a second short of the interval; the next step of one second then crosses it with
    // room on both sides.
    a.w.Step(ally.allyFleeingState()->updateInterval - 0.5f);
    EXPECT_EQ(ally.currBotState, ally.allyFleeingState());
    EXPECT_LT(glm::distance(agent->destination(), first), 0.01f) << "no re-plan before the interval";
    a.w.Step(1.0f);
    EXPECT_GT(agent->destination().x, here.x + 2.0f) << "re-planned away from where the nextbot is now";

    // Far enough at the next re-plan: the flight ends in idle and the nextbot is forgotten.
    bot.transform().SetPosition(ally.transform().position() + glm::vec3(ally.safeDistance + 1.0f, 0, 0));
    // A full interval and a half second more, so at least one re-plan falls in this step wherever
    // the last one happened.
    a.w.Step(ally.allyFleeingState()->updateInterval + 0.5f);
    EXPECT_NE(ally.currBotState, ally.allyFleeingState());
    EXPECT_FALSE(ally.chasingBot);
}

TEST(AllyFlight, IdleLeadsToPatrolAndANextbotInTheSensorStartsTheFlightFromAnyState) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    AllyController& ally = a.Ally(0);
    EXPECT_EQ(ally.currBotState, ally.allyIdleState());
    a.w.Step(1.2f);
    ASSERT_EQ(ally.currBotState, ally.paetronState()) << "after a second of idling";
    ASSERT_NE(ally.animatorControl.get(), nullptr);
    EXPECT_TRUE(ally.runAudioSource->enabled()) << "running sounds on while it runs";

    // A real nextbot walks into the ally's sensor: the ally flees.
    BaseBotController& bot = a.w.Spawn(ally.transform().position() + glm::vec3(ally.searchRadius - 1.0f, 0, 0));
    bot.SetEnabled(false); // it stands where it is put
    bot.agent->SetEnabled(false);
    a.w.Frames(3);
    EXPECT_EQ(ally.currBotState, ally.allyFleeingState());
    EXPECT_EQ(ally.chasingBot.get(), &bot.sceneObject());
    EXPECT_TRUE(ally.runAudioSource->enabled());

    // Paused, the running sounds are muted.
    Time::SetTimeScale(0.0f);
    // The source stays enabled and only its volume drops. The time scale is global and must be
    // back at 1 before the test ends; the check in between is an EXPECT, so a failure there does
    // not skip the reset.
    a.w.Frames(2);
    EXPECT_EQ(ally.runAudioSource->volume, 0.0f);
    Time::SetTimeScale(1.0f);
    a.w.Frames(2);
    EXPECT_GT(ally.runAudioSource->volume, 0.0f);
}

TEST(AllyFlight, ANextbotAlreadyFarEndsTheFlightAtOnceAndTheAllyStandsQuietInIdle) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    AllyController& ally = a.Ally(0);
    a.w.Step(1.2f);
    ASSERT_EQ(ally.currBotState, ally.paetronState());
    ASSERT_TRUE(ally.runAudioSource->enabled());
    // The flight's first step finds the nextbot at the safe distance: idle from inside the entry.
    SceneObject& bot = Chaser(ally.transform().position() + glm::vec3(0, 0, ally.safeDistance + 0.5f));
    // Entering the flight runs its first step, which enters idle before the flight's own entry has
    // returned. If that entry went on to switch the running sounds on, it would undo what idle had
    // just set.
    ally.SetChasingBot(bot);
    EXPECT_EQ(ally.currBotState, ally.allyIdleState());
    EXPECT_FALSE(ally.chasingBot);
    EXPECT_FALSE(ally.runAudioSource->enabled()) << "the idle's quiet, not the flight's running sounds";
    EXPECT_FALSE(ally.breathRun->enabled());
}

TEST(AllyNextbots, ANextbotNoticesALivingAllyStrikesItOnceAndThenPatrols) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    AllyController& ally = a.Ally(0);
    // The player far away, so only the ally can be noticed.
    a.w.player->transform().SetPosition({15, 0, 10});
    ally.agent->SetStopped(true);
    ally.SetEnabled(false); // it stands still; its brain is not under test here
    BaseBotController& bot = a.w.Spawn(ally.transform().position() + glm::vec3(3, 0, 0), true);
    a.w.Frames(3);
    // The cast turns the ally into its IDieable base, so both sides of the comparison have the
    // same pointer type.
    ASSERT_EQ(bot.Target(), static_cast<IDieable*>(&ally)) << "the sensor's ally branch";

    a.w.Step(3.0f);
    EXPECT_TRUE(ally.IsDie()) << "chased and struck";
    EXPECT_EQ(a.Dead(), 1);
    EXPECT_EQ(a.Events("ally_died").size(), 1u);
    EXPECT_NE(bot.currBotState, bot.chasingState()) << "a dead ally ends the chase";
    a.w.Step(1.5f);
    // Both states are accepted, so the check does not depend on the exact moment at which the
    // nextbot passes from one to the other.
    EXPECT_TRUE(bot.currBotState == bot.paetronState() || bot.currBotState == bot.idleState());
}

TEST(AllyNextbots, AnAllyLeavingTheSensorIsForgottenAndADeadOneIsNeverNoticed) {
    AllyWorld a(2);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    a.w.player->transform().SetPosition({15, 0, 12});
    for (std::size_t i = 0; i < 2; ++i) {
        a.Ally(i).SetEnabled(false); // they stand where they are put
        // With the agent off as well, only SetPosition moves the allies.
        a.Ally(i).agent->SetEnabled(false);
    }
    // A strike needs no striker: null is a valid argument and the ally still dies.
    a.Ally(1).GetHit(1.0f, nullptr);
    a.Ally(1).transform().SetPosition({5, 0, -20}); // out of every sensor for now
    // The dividing wall stands between the nextbot and the ally: noticed, not chased.
    BaseBotController& bot = a.w.Spawn({-10.75f, 0, 2}, true);
    a.w.Frames(1);
    bot.agent->SetStopped(true); // it stays on its side of the wall
    // Four units from the nextbot, on the other side of the wall.
    a.Ally(0).transform().SetPosition({-10.75f, 0, -2});
    a.w.Frames(3);
    ASSERT_EQ(bot.Target(), static_cast<IDieable*>(&a.Ally(0)));

    a.Ally(0).transform().SetPosition({-10.75f, 0, -14});
    a.w.Frames(3);
    // Confirms the premise first: were the ally still within the search radius, an empty target
    // would mean something else.
    ASSERT_GT(glm::distance(bot.transform().position(), a.Ally(0).transform().position()), bot.botConfig->searchRadius);
    EXPECT_EQ(bot.Target(), nullptr) << "a living ally leaving the sensor empties the target";

    // The same spot where the living ally was noticed, so its death is the only difference.
    a.Ally(1).transform().SetPosition({-10.75f, 0, -2});
    a.w.Frames(3);
    EXPECT_EQ(bot.Target(), nullptr) << "a dead ally is no target";
}

TEST(AllyNextbots, AStrikeOnAnObjectTaggedAllyWithoutAnAllyIsLoggedAndSkipped) {
    // No allies at all, so the tagged object below cannot lead to a real one.
    AllyWorld a(0);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    BaseBotController& bot = a.w.Spawn({10, 0, 8});
    a.w.Frames(2);
    SceneObject& fake = Chaser({10, 0, 9});
    fake.tag = std::string(GameTags::TAG_Ally);
    LogCapture log;
    bot.AttackPlayerAlly(&fake);
    bot.AttackPlayerAlly(nullptr);
    // Two calls but one line: the tagged object is reported, while null is passed over quietly.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception when attack chaser"), 1);
    EXPECT_NE(bot.currBotState, bot.prepareAtkState()) << "no strike, no pause";
}

TEST(AllyStrike, AStruckAllyCriesOutAsThePlayerDoes) {
    AllyWorld a(1);
    ASSERT_TRUE(a.w.error.empty()) << a.w.error;
    {
        // The sound objects are created inside a batch whose scope closes before the world steps,
        // and Instance is read only after that step.
        ObjectBatch batch;
        AddSoundObjects();
    }
    a.w.Step(0.1f);
    const SimpleSoundManager& sounds = *SimpleSoundManager::Instance;
    AllyController& ally = a.Ally(0);
    SceneObject& enemy = Chaser(ally.transform().position() + glm::vec3(1, 0, 0));
    ally.GetHit(10.0f, &enemy);
    ally.GetHit(10.0f, &enemy); // dead already: no second cry
    std::vector<std::shared_ptr<const AudioClip>> heard = PlayingOneShots();
    // Sorted by pointer because the order of the two clips does not matter. The vectors must still
    // match in length, so a second cry would show up as extra entries.
    std::sort(heard.begin(), heard.end());
    std::vector<std::shared_ptr<const AudioClip>> expected{sounds.hit, sounds.oof};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heard, expected);
}
