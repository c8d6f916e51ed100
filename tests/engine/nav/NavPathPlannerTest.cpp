#include "engine/nav/NavPathPlanner.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/nav/NavTestLevels.h"

using engine::NavMesh;
using engine::NavPathPlanner;
using namespace navtest;

namespace {

class NavPathPlannerTest : public ::testing::Test {
protected:
    NavPathPlannerTest() { engine::Log::MuteStderr(true); }
    ~NavPathPlannerTest() override { engine::Log::MuteStderr(false); }

    // Steps the plan `steps` at a time until it finishes; the number of calls it took.
    static int Finish(NavPathPlanner& planner, int steps) {
        int calls = 0;
        while (planner.planning()) {
            planner.Step(steps);
            ++calls;
            if (calls > 100000) {
                ADD_FAILURE() << "the plan never finished";
                break;
            }
        }
        return calls;
    }
};

} // namespace

// Whatever the slices, the plan is the one-call path: the same corners, length and completeness,
// for whole paths, paths round walls and through a shut door's other opening, partial paths to
// unreachable ends and ends with no mesh near them.
TEST_F(NavPathPlannerTest, ASlicedPlanIsTheOneCallPath) {
    struct Level {
        const char* name;
        engine::NavInputGeometry geometry;
        bool blockDoor = false;
    };
    const Level levels[] = {
        {"open", OpenLevel()}, {"slalom", Slalom()}, {"rooms", TwoRooms()}, {"rooms, door shut", TwoRooms(), true}};
    const struct {
        const char* name;
        glm::vec3 from, to;
    } trips[] = {
        {"across", {-12, 0, -8}, {12, 0, 8}},
        {"back", {12, 0, 8}, {-12, 0, -8}},
        {"round the middle", {-5, 0, 0}, {5, 0, 0}},
        {"a step", {-8, 0, -8}, {-8.3f, 0, -8.2f}},
        {"onto the island", {-5, 0, -8}, ISLAND_CENTER},
        {"off the edge", {-5, 0, -8}, {17, 0, 8}},
        {"nowhere near the mesh", {-5, 0, -8}, {60, 0, 60}},
        {"from nowhere", {60, 0, 60}, {-5, 0, -8}},
    };
    const int slices[] = {1, 3, 17, 100000};
    for (const Level& level : levels) {
        const std::unique_ptr<NavMesh> mesh = Build(level.geometry);
        if (level.blockDoor) {
            mesh->SetVolumeBlocked(0, true);
        }
        NavPathPlanner planner(*mesh);
        for (const auto& trip : trips) {
            const NavMesh::NavPath want = mesh->CalculatePath(trip.from, trip.to, -1);
            for (const int steps : slices) {
                SCOPED_TRACE(std::string(level.name) + ", " + trip.name + ", " + std::to_string(steps) + " a slice");
                planner.Begin(trip.from, trip.to, -1);
                Finish(planner, steps);
                const NavMesh::NavPath& got = planner.result();
                EXPECT_EQ(got.complete, want.complete);
                EXPECT_EQ(got.corners, want.corners);
                EXPECT_EQ(got.length, want.length);
            }
        }
    }
}

// A long search takes many small slices and a few large ones; a new Begin drops the plan under
// way, and the next finished plan is the new one.
TEST_F(NavPathPlannerTest, SmallSlicesSpreadTheSearchAndANewPlanReplacesTheOldOne) {
    const std::unique_ptr<NavMesh> mesh = Build(Slalom());
    NavPathPlanner planner(*mesh);
    const glm::vec3 from(-12, 0, -8), to(12, 0, 8);
    planner.Begin(from, to, -1);
    ASSERT_TRUE(planner.planning());
    EXPECT_FALSE(planner.Step(1)) << "one step does not cross the slalom";
    EXPECT_GT(Finish(planner, 1), 3);
    planner.Begin(from, to, -1);
    EXPECT_LE(Finish(planner, 100000), 1);

    planner.Begin(from, to, -1);
    planner.Step(1);
    planner.Begin(to, {-12, 0, 8}, -1);
    Finish(planner, 2);
    const NavMesh::NavPath want = mesh->CalculatePath(to, {-12, 0, 8}, -1);
    EXPECT_EQ(planner.result().corners, want.corners);

    planner.Begin({60, 0, 60}, to, -1);
    EXPECT_FALSE(planner.planning()) << "an end with no mesh near it finishes the plan at once";
    EXPECT_TRUE(planner.result().corners.empty());
    EXPECT_TRUE(planner.Step(1));
}
