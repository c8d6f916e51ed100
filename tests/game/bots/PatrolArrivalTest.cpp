// Patrols on the shipped levels end in arrival, also at points on the mesh's edges and in its
// corners, where every patrol point that falls off the walkable floor is put.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "game/bots/IdleState.h"
#include "game/bots/PaetronState.h"
#include "game/level/LevelLibrary.h"
#include "support/BotWorld.h"

namespace {

// Walks bots over the level meshes and judges how their patrols end. The first test sends one bot
// per well-separated start in each of eight directions; a Walk carries that bot from order to
// verdict, with target and path length filled in before the frames run, the arrival time during
// them, and the checks made before the bots are destroyed. The second test sends one bot at a time
// to a fixed target and reads the patrol_end event that the trace hands to its observer.
struct Walk {
    BaseBotController* bot = nullptr;
    glm::vec3 target{0.0f};
    // The point asked for lay off the walkable floor, so the target is on the mesh's edge.
    bool onTheEdge = false;
    float pathLength = 0.0f;
    // Seconds until the first frame that reported arrival. It stays negative until then, which
    // lets the frame loop write it once and lets the checks tell a bot that never arrived.
    float arrivedAfter = -1.0f;
};

} // namespace

TEST(PatrolArrival, PointsOnTheMeshEdgeAndInItsCornersAreReachedWellBeforeTheTimeOut) {
    LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
    constexpr float REACH = 10.0f;
    constexpr int DIRECTIONS = 8;
    for (const char* name : {"Map3", "BackDoor", "OldSchool"}) {
        BotWorld w(std::make_shared<LevelData>(*LevelLibrary::Get(name).value()));
        ASSERT_TRUE(w.error.empty()) << w.error;
        const engine::NavMesh& mesh = engine::NavWorld::Current()->mesh();
        // Spawn points well apart, so that the walkers of one round keep out of each other's way.
        std::vector<glm::vec3> starts;
        // A greedy choice: a point is taken if it lies more than 25 units from those already
        // taken, so the first is always in. Points asked for 10 units out from two such starts are
        // still more than 5 apart.
        for (const glm::vec3& p : w.level.data->botSpawnPoints) {
            bool apart = true;
            for (const glm::vec3& s : starts) {
                apart = apart && glm::distance(s, p) > 2.5f * REACH;
            }
            if (apart) {
                starts.push_back(p);
            }
        }
        int onTheEdge = 0;
        int walks = 0;
        for (int k = 0; k < DIRECTIONS; ++k) {
            // Steps of 45 degrees, turned by 0.3 radians (about 17 degrees) so that none of the
            // eight directions runs along the x or z axis.
            const float angle = 6.2831853f * static_cast<float>(k) / DIRECTIONS + 0.3f;
            const glm::vec3 step(std::cos(angle) * REACH, 0.0f, std::sin(angle) * REACH);
            std::vector<Walk> round;
            for (const glm::vec3& start : starts) {
                Walk walk;
                walk.bot = &w.Spawn(start);
                round.push_back(walk);
            }
            w.Frames(1);
            for (Walk& walk : round) {
                BaseBotController& bot = *walk.bot;
                bot.idleState()->timeStayIdle = 1e9f; // the test, not the brain, picks the point
                // Measured from where the bot stands after its first frame, not from the spawn
                // point.
                const glm::vec3 wanted = bot.transform().position() + step;
                walk.target = bot.GetValidPointInNavMesh(wanted);
                // Height is left out, so a point merely moved up or down to the floor does not
                // count as an edge point.
                walk.onTheEdge =
                    glm::distance(glm::vec2(wanted.x, wanted.z), glm::vec2(walk.target.x, walk.target.z)) > 0.1f;
                const engine::NavMesh::NavPath path = mesh.CalculatePath(bot.transform().position(), walk.target, 1);
                // Without a complete path the length becomes huge, and the 15-unit limit below
                // then skips the walk.
                walk.pathLength = path.complete ? path.length : 1e9f;
                ASSERT_TRUE(bot.agent->SetDestination(walk.target));
            }
            for (int frame = 1; frame <= 60 * 12; ++frame) {
                w.Frames(1);
                for (Walk& walk : round) {
                    if (walk.arrivedAfter < 0.0f && walk.bot->ReachDestination()) {
                        walk.arrivedAfter = static_cast<float>(frame) / 60.0f;
                    }
                }
            }
            for (const Walk& walk : round) {
                // Long ways round a wall may rightly take the whole patrol; the short ways must not.
                if (walk.pathLength > 1.5f * REACH) {
                    continue;
                }
                ++walks;
                const float onTheWay = walk.pathLength / walk.bot->botConfig->normalSpeed;
                onTheEdge += walk.onTheEdge ? 1 : 0;
                EXPECT_GE(walk.arrivedAfter, 0.0f)
                    << name << ": from " << walk.bot->transform().position().x << ", "
                    << walk.bot->transform().position().z << " to " << walk.target.x << ", " << walk.target.z
                    << (walk.onTheEdge ? " (on the edge)" : "") << " stood " << walk.bot->RemainingDistance()
                    << " short until the time-out";
                // A bot that never arrived has -1 here and would pass, so the check above has to
                // catch that case.
                EXPECT_LT(walk.arrivedAfter, walk.bot->paetronState()->maxTimeInState / 2.0f)
                    << name << " to " << walk.target.x << ", " << walk.target.z << ", " << onTheWay << " s away";
            }
            for (const Walk& walk : round) {
                engine::Destroy(walk.bot->sceneObject());
            }
            w.Frames(1);
        }
        // These two keep the test from passing on nothing: with 20 walks counted, for example, at
        // least 6 must have had an edge target.
        EXPECT_GT(walks, 8) << name;
        EXPECT_GT(onTheEdge, walks / 4) << name << ": the points tried lie on the mesh's edge";
    }
}

TEST(PatrolArrival, TheTraceTellsHowEachPatrolEnded) {
    BotWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    std::vector<nlohmann::json> ends;
    engine::Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "patrol_end") {
            ends.push_back(e);
        }
    });
    const struct {
        const char* reason;
        glm::vec3 target;
        // Both 12-second limits outlast the 5 seconds simulated below, so those patrols cannot end
        // by time-out, while the 2-second one can.
        float maxTime;
        bool struck; // a strike halfway through the first second
    } cases[] = {
        {"arrived", {-11, 0, 5}, 12.0f, false},
        {"timeout", {15, 0, 8}, 2.0f, false},
        {"interrupted", {-11, 0, 5}, 12.0f, true},
    };
    for (const auto& c : cases) {
        BaseBotController& bot = w.Spawn({-15, 0, 8});
        w.Frames(1);
        bot.paetronState()->maxTimeInState = c.maxTime;
        bot.ChangeToPaetron();
        ASSERT_TRUE(bot.agent->SetDestination(c.target));
        // Drops the event of the case before, which would otherwise end the loop at once.
        ends.clear();
        for (int frame = 0; frame < 60 * 5 && ends.empty(); ++frame) {
            // Thirty frames have run by now, hence the 0.5 seconds expected of the interrupted
            // patrol.
            if (c.struck && frame == 30) {
                bot.ChangeToPrepareNextAttack();
            }
            w.Frames(1);
        }
        ASSERT_EQ(ends.size(), 1u) << c.reason;
        EXPECT_EQ(ends[0]["reason"], c.reason);
        EXPECT_EQ(ends[0]["bot"], w.objects->IndexOf(&bot)) << c.reason;
        const float seconds = ends[0]["seconds"].get<float>();
        const float remaining = ends[0]["remaining"].get<float>();
        if (std::string(c.reason) == "timeout") {
            EXPECT_NEAR(seconds, c.maxTime, 0.05f);
            EXPECT_GT(remaining, 10.0f);
        } else if (std::string(c.reason) == "arrived") {
            EXPECT_LE(remaining, bot.distanceTolerance);
        } else {
            EXPECT_NEAR(seconds, 0.5f, 0.05f);
        }
        engine::Destroy(bot.sceneObject());
        w.Frames(1);
    }
    // The observer refers to the local list of events, so it must be gone before the test returns.
    engine::Trace::SetObserver(nullptr);
}
