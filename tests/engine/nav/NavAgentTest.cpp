#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavTestLevels.h"
#include "engine/nav/NavWorld.h"
#include "support/TestWorld.h"

using engine::NavAgent;
using engine::NavMesh;
using engine::NavWorld;
using namespace navtest;

namespace {

class NavAgentTest : public ::testing::Test {
protected:
    explicit NavAgentTest(engine::NavInputGeometry level = OpenLevel()) : mesh(Build(level)), nav(*mesh) {
        world.engine.AddSystem(nav);
    }

    NavAgent& Spawn(glm::vec3 at) {
        engine::SceneObject& o = engine::CreateObject("walker");
        o.transform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }

    static glm::vec3 Where(const NavAgent& agent) { return agent.transform().position(); }

    static bool Arrived(const NavAgent& agent) {
        return agent.hasPath() && !agent.pathPending() && agent.remainingDistance() < 0.1f;
    }

    // Frames until `done` holds (true) or `seconds` run out (false); `each` sees every frame.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds / TestWorld::FRAME); ++i) {
            world.Frame();
            if (each) {
                each();
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }

    TestWorld world;
    std::unique_ptr<NavMesh> mesh;
    NavWorld nav;
};

TEST_F(NavAgentTest, SpeedChangedOnTheWayIsHonoured) {
    NavAgent& agent = Spawn({-12, 0, -8});
    ASSERT_TRUE(agent.SetDestination({12, 0, -8.5f}));
    world.Step(1.0f);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.5f, 0.1f);

    agent.speed = 1.5f;
    world.Step(1.0f);
    EXPECT_NEAR(glm::length(agent.velocity()), 1.5f, 0.05f);
    const glm::vec3 before = Where(agent);
    world.Step(1.0f);
    EXPECT_NEAR(glm::distance(Where(agent), before), 1.5f, 0.1f);
}

TEST_F(NavAgentTest, FollowsADestinationMovedEveryFrame) {
    NavAgent& agent = Spawn({-12, 0, -8});
    glm::vec3 target(-5, 0, -8);
    for (int i = 0; i < 180; ++i) { // 2 m/s northward for 3 s
        target.z += 2.0f * TestWorld::FRAME;
        ASSERT_TRUE(agent.SetDestination(target));
        world.Frame();
    }
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 5.0f));
    EXPECT_LT(glm::distance(Where(agent), target), 0.2f);
}

TEST_F(NavAgentTest, StopsInPlaceKeepingItsPathAndStopsShortByStoppingDistance) {
    NavAgent& agent = Spawn({-12, 0, -8});
    const glm::vec3 goal(-2, 0, -8);
    ASSERT_TRUE(agent.SetDestination(goal));
    world.Step(1.0f);

    agent.SetStopped(true);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    const glm::vec3 stoppedAt = Where(agent);
    world.Step(1.0f);
    EXPECT_LT(glm::distance(Where(agent), stoppedAt), 0.01f);
    EXPECT_TRUE(agent.hasPath());

    agent.SetStopped(false);
    agent.stoppingDistance = 3.0f;
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent.velocity()) < 0.01f; }, 10.0f));
    // Braking starts at 3 m and takes about v² / 2a = 0.77 m.
    EXPECT_GT(agent.remainingDistance(), 1.8f);
    EXPECT_LT(agent.remainingDistance(), 3.0f);

    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, AnObjectMovedFromOutsideWarpsThereAndKeepsItsDestination) {
    NavAgent& agent = Spawn({-12, 0, -8});
    const glm::vec3 goal(-12, 0, 8);
    ASSERT_TRUE(agent.SetDestination(goal));
    world.Step(0.5f);

    agent.transform().SetPosition({-6, 1, 4}); // a metre above the floor
    world.Frame();
    EXPECT_LT(glm::distance(Where(agent), glm::vec3(-6, 0, 4)), 0.1f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(glm::distance(agent.destination(), goal), 0.01f);
    ASSERT_TRUE(RunUntil([&] { return Arrived(agent); }, 10.0f));

    // Warp drops the path; a place far off the mesh is refused and changes nothing.
    ASSERT_TRUE(agent.Warp({5, 0, 8}));
    EXPECT_LT(glm::distance(Where(agent), glm::vec3(5, 0, 8)), 0.01f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.Warp({100, 0, 100}));
    EXPECT_LT(glm::distance(Where(agent), glm::vec3(5, 0, 8)), 0.01f);
    world.Step(0.5f);
    EXPECT_LT(glm::distance(Where(agent), glm::vec3(5, 0, 8)), 0.01f);
}

TEST_F(NavAgentTest, JoinsTheCrowdOnTheMeshAndLeavesItWhenDisabledOrDestroyed) {
    NavAgent& agent = Spawn({3, 1.5f, 3});
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(Where(agent).y, 0.0f, 0.05f); // snapped onto the floor
    EXPECT_EQ(nav.agentCount(), 1);

    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({-3, 0, 3}));
    EXPECT_EQ(nav.agentCount(), 0);
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({-3, 0, 3}));

    engine::LogCapture log;
    NavAgent& lost = Spawn({100, 0, 0});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({0, 0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not near the navigation mesh"), 1);
    EXPECT_TRUE(lost.Warp({3, 0, -3})); // a warp onto the mesh brings it in
    EXPECT_TRUE(lost.isOnNavMesh());

    engine::Destroy(agent.sceneObject());
    world.Frame();
    EXPECT_EQ(nav.agentCount(), 1);
}

// The mesh already keeps an agent's radius from the walls, so its edge is where the agent's middle
// may go; a destination on the edge, in a corner or past the mesh is reached, not stopped short of.
TEST_F(NavAgentTest, ArrivesAtDestinationsOnTheMeshEdgeAndInItsCorners) {
    const struct {
        const char* where;
        glm::vec3 start, target;
    } cases[] = {
        {"past the south edge", {-6, 0, -4}, {-6, 0, -14}},
        {"past the east edge, obliquely", {6, 0, 4}, {16, 0, 6}},
        {"the south-west corner", {-9, 0, -4}, {-16, 0, -12}},
        {"the north-east corner", {10, 0, 5}, {16, 0, 11}},
        {"inside the wall, beside it", {-5, 0, 2}, {-0.1f, 0, 2}},
        {"the wall's north end", {-4, 0, 9}, {0.1f, 0, 6.1f}},
        {"the raised block's corner", {4, 0, -1}, {ISLAND_CENTER.x - 2.0f, 0, ISLAND_CENTER.z + 2.0f}},
    };
    for (const auto& c : cases) {
        NavAgent& agent = Spawn(c.start);
        ASSERT_TRUE(agent.SetDestination(c.target)) << c.where;
        const float straight = glm::distance(Where(agent), agent.destination());
        const double start = engine::Time::time();
        EXPECT_TRUE(RunUntil([&] { return Arrived(agent); }, straight / agent.speed + 3.0f))
            << c.where << ": stopped " << agent.remainingDistance() << " short after " << engine::Time::time() - start
            << " s";
        engine::Destroy(agent.sceneObject());
        world.Frame();
    }
}

class NavAgentSlalomTest : public NavAgentTest {
protected:
    NavAgentSlalomTest() : NavAgentTest(Slalom()) {}
};

TEST_F(NavAgentSlalomTest, WeavesToAFarDestinationAndItsObjectFollows) {
    NavAgent& agent = Spawn({-12, 0, -8});
    const glm::vec3 goal(12, 0, -8);
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_NEAR(agent.remainingDistance(), 24.0f, 0.1f); // the straight distance while planning

    float previous = 1e9f;
    bool facedTheWay = true;
    int checks = 0;
    const bool arrived =
        RunUntil([&] { return Arrived(agent); }, 30.0f,
                 [&] {
                     if (agent.pathPending() || engine::Time::frameCount() % 30 != 0) {
                         return;
                     }
                     // Along the path, not as the crow flies, and always shrinking.
                     const float left = agent.remainingDistance();
                     const NavMesh::NavPath rest = mesh->CalculatePath(Where(agent), goal, -1);
                     EXPECT_NEAR(left, rest.length, 0.5f + 0.05f * rest.length);
                     EXPECT_LT(left, previous);
                     previous = left;
                     ++checks;
                     const glm::vec3 v = agent.velocity();
                     if (glm::length(v) > 2.0f) {
                         facedTheWay = facedTheWay && glm::dot(agent.transform().forward(), glm::normalize(v)) > 0.9f;
                     }
                 });
    ASSERT_TRUE(arrived);
    EXPECT_GT(checks, 5);
    EXPECT_TRUE(facedTheWay);
    EXPECT_LT(glm::distance(Where(agent), goal), 0.3f);
    // Three walls in the way: far more than the 24 m straight line at 3.5 m/s.
    EXPECT_GT(engine::Time::time(), 1.5 * 24 / 3.5);
}

class NavAgentDoorTest : public NavAgentTest {
protected:
    NavAgentDoorTest() : NavAgentTest(TwoRooms()) {}

    // Whether the walker stood in the doorway itself, and came within reach of the other opening,
    // during a walk to `goal`.
    struct Walk {
        bool arrived = false;
        bool throughDoor = false;
        bool throughSecondOpening = false;
        float seconds = 0;
    };
    Walk WalkTo(NavAgent& agent, glm::vec3 goal, const std::function<void(float)>& during = {}) {
        Walk walk;
        EXPECT_TRUE(agent.SetDestination(goal));
        const double start = engine::Time::time();
        walk.arrived =
            RunUntil([&] { return Arrived(agent); }, 30.0f,
                     [&] {
                         const glm::vec3 p = Where(agent);
                         const float t = static_cast<float>(engine::Time::time() - start);
                         walk.throughDoor = walk.throughDoor || (std::abs(p.x) < 0.3f && std::abs(p.z) < DOOR_HALF.z);
                         walk.throughSecondOpening = walk.throughSecondOpening ||
                                                     (std::abs(p.x) < 0.3f && std::abs(p.z - SECOND_OPENING.z) < 1.5f);
                         if (during) {
                             during(t);
                         }
                     });
        walk.seconds = static_cast<float>(engine::Time::time() - start);
        return walk;
    }
};

// Agents asking for one point in one frame share the answer, but not past a door shutting between
// them: the later one is sent to the floor outside the doorway.
TEST_F(NavAgentDoorTest, APointAskedForAgainAfterTheDoorShutsInTheSameFrameLeavesTheDoorway) {
    NavAgent& first = Spawn({-8, 0, 0});
    NavAgent& second = Spawn({8, 0, 0});
    NavAgent& third = Spawn({8, 0, 5});
    world.Frame();
    ASSERT_TRUE(first.SetDestination(DOOR_CENTER));
    ASSERT_TRUE(second.SetDestination(DOOR_CENTER));
    EXPECT_EQ(second.destination(), first.destination());
    EXPECT_LT(std::abs(first.destination().x), DOOR_HALF.x) << "open, the doorway's own floor";
    mesh->SetVolumeBlocked(0, true);
    ASSERT_TRUE(third.SetDestination(DOOR_CENTER));
    EXPECT_GE(std::abs(third.destination().x), DOOR_HALF.x - 0.35f) << "shut, the floor outside it";
}

// A door opening gives a whole crowd on its way round a shorter way: a few agents a frame plan
// again, in the order they joined, until every one has. (The crowd itself only re-plans a path
// that was shut.)
TEST_F(NavAgentDoorTest, WhenTheDoorOpensEveryWalkerPlansAgainInTheOrderTheyJoined) {
    mesh->SetVolumeBlocked(0, true);
    std::vector<NavAgent*> walkers;
    for (int i = 0; i < 12; ++i) {
        walkers.push_back(&Spawn({i % 2 == 0 ? -10.0f : -12.0f, 0, -8.0f + 1.2f * static_cast<float>(i / 2)}));
    }
    world.Frame();
    for (NavAgent* w : walkers) {
        const glm::vec3 at = Where(*w);
        ASSERT_TRUE(w->SetDestination({-at.x, 0, at.z})); // the same place in the other room
    }
    for (int i = 0; i < 10; ++i) {
        world.Frame();
    }
    std::vector<float> before;
    for (NavAgent* w : walkers) {
        ASSERT_TRUE(w->hasPath() && !w->pathPending());
        before.push_back(w->remainingDistance());
    }
    mesh->SetVolumeBlocked(0, false);
    const int frames = (12 + NavWorld::REPLANS_PER_STEP - 1) / NavWorld::REPLANS_PER_STEP;
    for (int frame = 1; frame <= frames; ++frame) {
        world.Frame();
        // Through the doorway is several metres shorter for each of them.
        const std::size_t served = std::min<std::size_t>(walkers.size(), frame * NavWorld::REPLANS_PER_STEP);
        for (std::size_t k = 0; k < served; ++k) {
            EXPECT_LT(walkers[k]->remainingDistance(), before[k] - 3.0f) << "walker " << k << " after " << frame;
        }
    }
}

TEST_F(NavAgentDoorTest, WalkersTurnWhenTheDoorClosesOrOpensOnTheirWay) {
    NavAgent& agent = Spawn({-8, 0, 0});
    const Walk detour = WalkTo(agent, {8, 0, 0}, [&](float t) {
        if (t > 0.5f) {
            mesh->SetVolumeBlocked(0, true); // heading for the door by now
        }
    });
    ASSERT_TRUE(detour.arrived);
    EXPECT_FALSE(detour.throughDoor);
    EXPECT_TRUE(detour.throughSecondOpening);

    // An open door leaves every path valid, so only the world's re-plan finds the shorter way, on
    // the very next frame.
    float beforeOpening = 0, afterOpening = 0;
    const Walk back = WalkTo(agent, {-8, 0, 0}, [&](float t) {
        if (t > 0.5f && beforeOpening == 0) {
            beforeOpening = agent.remainingDistance(); // heading for the other opening by now
            mesh->SetVolumeBlocked(0, false);
        } else if (beforeOpening > 0 && afterOpening == 0) {
            afterOpening = agent.remainingDistance();
        }
    });
    ASSERT_TRUE(back.arrived);
    EXPECT_LT(afterOpening, beforeOpening - 3.0f);
    EXPECT_TRUE(back.throughDoor);
    EXPECT_FALSE(back.throughSecondOpening);
    EXPECT_LT(back.seconds, detour.seconds - 1.0f);
}

// A door shut while an agent is in its doorway: with a pass the agent walks on through and plans
// round the door afterwards; without one it is put off the blocked passage and goes round at once.
class NavAgentPassTest : public NavAgentDoorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavAgentPassTest, AnAgentInTheDoorwayWhenItShutsGoesOnThroughOnlyWithAPass) {
    const bool pass = GetParam();
    NavAgent& agent = Spawn({-8, 0, 0});
    bool shut = false;
    const Walk walk = WalkTo(agent, {8, 0, 0}, [&](float) {
        if (!shut && Where(agent).x > -0.4f) { // on the passage
            shut = true;
            mesh->SetVolumeBlocked(0, true);
            if (pass) {
                agent.PassBlockedVolume(0);
                EXPECT_EQ(agent.passingVolume(), 0);
            }
        }
    });
    ASSERT_TRUE(shut);
    ASSERT_TRUE(walk.arrived);
    EXPECT_EQ(walk.throughSecondOpening, !pass);
    EXPECT_EQ(agent.passingVolume(), -1) << "the pass ends once off the passage";

    const Walk back = WalkTo(agent, {-8, 0, 0});
    ASSERT_TRUE(back.arrived);
    EXPECT_FALSE(back.throughDoor) << "no pass any more";
    EXPECT_TRUE(back.throughSecondOpening);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, NavAgentPassTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithAPass" : "WithoutAPass");
                         });

TEST_F(NavAgentDoorTest, APassForAVolumeTheMeshLacksIsRefused) {
    NavAgent& agent = Spawn({-8, 0, 0});
    world.Frame();
    agent.PassBlockedVolume(3);
    EXPECT_EQ(agent.passingVolume(), -1);
}

} // namespace
