/*
 * Tests NavMesh from building through queries to saving and loading, mostly on the small box
 * levels of navtest. The build tests make their own meshes, while the query and door fixtures
 * build a new one for each test, so blocking a volume in one test cannot affect another. Expected
 * positions and lengths are worked out from the levels' dimensions, with tolerances for the cell
 * grid. The last part edits saved bytes at known offsets, recomputes the checksum where needed,
 * and expects Load to refuse the result with a message or return a mesh that can be queried.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/nav/NavTestLevels.h"

using engine::NavBuildSettings;
using engine::NavInputGeometry;
using engine::NavMesh;
using namespace navtest;

namespace {

// The base of the fixtures here. It is constructed before a derived fixture's members, so the
// meshes they build as member initialisers are built with stderr already muted, and it is
// destroyed after them.
class QuietLog : public ::testing::Test {
protected:
    QuietLog() { engine::Log::MuteStderr(true); }
    ~QuietLog() override { engine::Log::MuteStderr(false); }
};

using NavMeshBuildTest = QuietLog;

TEST_F(NavMeshBuildTest, EitherWindingGivesTheSameMesh) {
    const auto asGiven = Build(OpenLevel());
    NavInputGeometry reversed = OpenLevel();
    Reverse(reversed);
    const auto turned = Build(reversed);

    EXPECT_GT(asGiven->polygonCount(), 0);
    // Reversing swaps two indices of each triangle, which turns its normal over. If the build took
    // the facing from the winding, the reversed level would lose its floor or gain its undersides.
    EXPECT_EQ(turned->polygonCount(), asGiven->polygonCount());
    EXPECT_FLOAT_EQ(turned->walkableArea(), asGiven->walkableArea());
    // The 30 x 20 slab loses a 0.9 m rim (a ledge cell and the radius) to 513 m², then about 25
    // round the wall and 38 round the island, whose top adds 10. Undersides must add nothing.
    EXPECT_GT(asGiven->walkableArea(), 440.0f);
    // 513 - 25 - 38 + 10 comes to about 460, the middle of the range. Counting the underside of
    // the slab as well would go far past 490.
    EXPECT_LT(asGiven->walkableArea(), 490.0f);
}

// Each case must give a null mesh and a message. The cases that name a fragment also pin down
// which check refused them, so an input caught by the wrong check fails the test.
TEST_F(NavMeshBuildTest, RefusesWhatItCannotBuild) {
    struct Case {
        const char* name;
        NavInputGeometry geometry;
        NavBuildSettings settings;
        const char* fragment = "";
    };
    // Takes a pointer to the member to change and leaves the other settings at their defaults, so
    // the changed field is the only possible reason for a refusal.
    auto agent = [](float NavBuildSettings::*field, float value) {
        NavBuildSettings s;
        s.*field = value;
        return s;
    };
    auto floor = [](glm::vec3 center, glm::vec3 size) {
        NavInputGeometry g;
        g.AddBox(center, size);
        return g;
    };
    NavInputGeometry farVolume = TwoRooms();
    farVolume.volumes[0].center.x = 1e30f;
    NavInputGeometry badIndex = OpenLevel();
    // The last index equals the vertex count, the first value out of range, so an off-by-one in
    // the check would let it through.
    badIndex.triangles.push_back({0, 1, static_cast<int>(badIndex.vertices.size())});
    NavInputGeometry notFinite = OpenLevel();
    notFinite.vertices[3].y = std::numeric_limits<float>::quiet_NaN();
    NavInputGeometry tooManyVolumes = TwoRooms();
    // One volume more than the limit, each a copy of a valid one, so only their number can be at
    // fault.
    tooManyVolumes.volumes.assign(NavMesh::MAX_VOLUMES + 1, tooManyVolumes.volumes[0]);
    NavInputGeometry wallOnly; // a single vertical quad: nothing to stand on
    wallOnly.vertices = {{0, 0, 0}, {0, 3, 0}, {0, 3, 3}, {0, 0, 3}};
    wallOnly.triangles = {{{0, 1, 2}}, {{0, 2, 3}}};
    NavBuildSettings zeroCell;
    zeroCell.cellSize = 0.0f;

    // The 30 km floor reaches 15 km either side of the origin and must be refused for its size,
    // whereas the 1e30 floors must be refused for their distance from the origin. The 12.5 radius
    // sits just above the 12 that the message quotes as the most.
    const Case cases[] = {
        {"empty", {}, {}},
        {"index past the vertices", badIndex, {}},
        {"NaN vertex", notFinite, {}},
        {"too many volumes", tooManyVolumes, {}},
        {"no walkable surface", wallOnly, {}},
        {"zero cell size", OpenLevel(), zeroCell},
        // Agent sizes Recast would count in cells past what its 8-bit fields hold, or past an int.
        {"radius 1e30", OpenLevel(), agent(&NavBuildSettings::agentRadius, 1e30f), "radius in [0, 12]"},
        {"radius just over the most", OpenLevel(), agent(&NavBuildSettings::agentRadius, 12.5f), "radius"},
        {"height 1e30", OpenLevel(), agent(&NavBuildSettings::agentHeight, 1e30f), "height"},
        {"climb 1e30", OpenLevel(), agent(&NavBuildSettings::agentClimb, 1e30f), "climb"},
        {"floor 1e30 wide", floor({0, 0, 0}, {1e30f, 0.5f, 20}), {}, "from the origin"},
        {"floor 1e30 from the origin", floor({1e30f, 0, 0}, {30, 0.5f, 20}), {}, "from the origin"},
        {"floor 30 km wide", floor({0, 0, 0}, {30000, 0.5f, 20}), {}, "too large"},
        {"a volume far away", farVolume, {}, "volume"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(NavMesh::Build(c.geometry, c.settings, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(NavMeshBuildTest, AVolumeCoversItsTurnedBox) {
    // A 1.2 x 3 volume turned 45 degrees: its long axis runs along (1, 0, 1), as Transform yaws +z.
    NavInputGeometry g;
    g.AddBox({0, -0.25f, 0}, {30, 0.5f, 20});
    g.volumes.push_back({{0, 0, 0}, {0.6f, 1.0f, 1.5f}, 45.0f});
    const auto mesh = Build(g);
    mesh->SetVolumeBlocked(0, true);

    // The point is 1.06 from the centre along the long axis, leaving 0.44 to the volume's end and
    // 0.6 to its sides. The 0.2 search radius therefore cannot reach open floor. The mirrored
    // point below is also 1.06 out, but across a half-width of 0.6, so it is clear of the volume.
    // Yawing the wrong way would swap the two results.
    EXPECT_FALSE(mesh->SamplePosition({0.75f, 0, 0.75f}, 0.2f, -1).found); // along the long axis
    EXPECT_TRUE(mesh->SamplePosition({-0.75f, 0, 0.75f}, 0.2f, -1).found); // beside the short one
    mesh->SetVolumeBlocked(0, false);
    // Finding the point again once the volume is open shows that the block hid it, not a hole in
    // the mesh.
    EXPECT_TRUE(mesh->SamplePosition({0.75f, 0, 0.75f}, 0.2f, -1).found);
}

class NavMeshQueryTest : public QuietLog {
protected:
    std::unique_ptr<NavMesh> open = Build(OpenLevel());
};

// The two corner cases tell a sphere from a box. From (15.6, 10.6) to the floor's corner at (14.1,
// 9.1) is 1.5 along each axis but 2.12 in a straight line. A reach of 1.8 covers it per axis and
// must still miss, while 2.6 must find it.
TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointInsideTheSphereOnly) {
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        // One bit per area, with -1 for all of them. Mask 1 finds the plain floor and mask 2 does
        // not.
        int areaMask;
        bool found;
        glm::vec3 expected; // where found
        float tolerance;
        // Set for the point in the middle of the wall, which is equally near the floor on both
        // sides, so the sign of x is left open.
        bool eitherSideOfX = false;
    };
    // The walkable floor ends 0.9 (a ledge cell and the radius in whole cells) inside the slab's edges.
    const Case cases[] = {
        {"above the floor", {-8, 1, -8}, 2, -1, true, {-8, 0, -8}, 0.05f},
        {"too far above", {-8, 3, -8}, 2, -1, false, {}, 0},
        {"beyond the edge", {17, 0, 0}, 3, -1, true, {14.1f, 0, 0}, 0.2f},
        {"inside the wall", {0, 0.5f, 0}, 2, -1, true, {0.85f, 0, 0}, 0.2f, true},
        {"off a corner: in the box, not the sphere", {15.6f, 0, 10.6f}, 1.8f, -1, false, {}, 0},
        {"off a corner: in a larger sphere", {15.6f, 0, 10.6f}, 2.6f, -1, true, {14.1f, 0, 9.1f}, 0.35f},
        {"walkable area only", {-8, 1, -8}, 2, 1, true, {-8, 0, -8}, 0.05f},
        {"a mask without the walkable area", {-8, 1, -8}, 2, 2, false, {}, 0},
    };
    for (const Case& c : cases) {
        const NavMesh::NavSample s = open->SamplePosition(c.point, c.maxDistance, c.areaMask);
        ASSERT_EQ(s.found, c.found) << c.name;
        if (!c.found) {
            // A miss hands back the query point itself, not zero or the nearest rejected point.
            EXPECT_EQ(s.position, c.point) << c.name;
            continue;
        }
        EXPECT_NEAR(c.eitherSideOfX ? std::abs(s.position.x) : s.position.x, c.expected.x, c.tolerance) << c.name;
        EXPECT_NEAR(s.position.y, c.expected.y, 0.1f) << c.name;
        EXPECT_NEAR(s.position.z, c.expected.z, c.tolerance) << c.name;
        EXPECT_NEAR(s.distance, glm::distance(s.position, c.point), 1e-4f) << c.name;
        EXPECT_LE(s.distance, c.maxDistance) << c.name;
    }
}

TEST_F(NavMeshQueryTest, PathGoesRoundTheWall) {
    const glm::vec3 from(-5, 0, 0), to(5, 0, 0);
    const NavMesh::NavPath path = open->CalculatePath(from, to, -1);

    ASSERT_TRUE(path.complete);
    // The straight line between the ends runs through the wall, so a valid path needs at least one
    // bend between its two end corners. Going by way of (0, 6) takes two legs of sqrt(61), about
    // 15.6 in all, which is the least the length may be.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), from), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(path.corners.back(), to), 0.0f, 0.05f);
    // Round an end of the wall at z = +-6 and the agent radius beyond it.
    EXPECT_GT(path.length, 2.0f * std::sqrt(25.0f + 36.0f));
    // With the margin, no sampled point of the path may have |x| below 0.55 and |z| below 6.3 at
    // once. PathTouches samples each segment at steps of 0.05 or less, too fine to jump over the
    // wall.
    EXPECT_FALSE(PathTouches(path.corners, {0, 0}, {0.25f, 6.0f}, 0.3f));
}

TEST_F(NavMeshQueryTest, UnreachableOrOffMeshDestinationsEndAtTheNearestReachablePoint) {
    const glm::vec3 from(-5, 0, -8);
    {
        // Off the floor's edge: the path ends at the edge, and that is a whole path.
        const NavMesh::NavPath path = open->CalculatePath(from, {17, 0, 8}, -1);
        ASSERT_FALSE(path.corners.empty());
        // Completeness is judged against the mesh point nearest the destination, not the
        // destination itself, so ending 2.9 short of x = 17 still counts.
        EXPECT_TRUE(path.complete);
        EXPECT_NEAR(path.corners.back().x, 14.1f, 0.2f);
        EXPECT_NEAR(path.corners.back().z, 8.0f, 0.35f);
    }
    {
        // On the island, which nothing reaches: a partial path to the floor beside it.
        const NavMesh::NavPath path = open->CalculatePath(from, ISLAND_CENTER, -1);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_FALSE(path.complete);
        const glm::vec3 end = path.corners.back();
        EXPECT_NEAR(end.y, 0.0f, 0.1f);
        // The larger of the two axis offsets, because the block is square: a value above
        // ISLAND_HALF means the point is outside its footprint.
        const float outside = std::max(std::abs(end.x - ISLAND_CENTER.x), std::abs(end.z - ISLAND_CENTER.z));
        EXPECT_GT(outside, ISLAND_HALF);
        EXPECT_LT(outside, ISLAND_HALF + 1.0f);
    }
    {
        // Nothing on the mesh near the destination at all.
        const NavMesh::NavPath path = open->CalculatePath(from, {60, 0, 60}, -1);
        // No path at all has no corners, which is how a caller tells it from the partial path
        // above, where complete is also false.
        EXPECT_FALSE(path.complete);
        EXPECT_TRUE(path.corners.empty());
    }
}

TEST_F(NavMeshBuildTest, KeepingWhatTheSeedsReachDropsTheIslandAndSurvivesASave) {
    std::unique_ptr<NavMesh> mesh = Build(OpenLevel());
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->SamplePosition(ISLAND_CENTER, 0.5f, -1).found) << "Recast walks the island's top";
    const int before = mesh->polygonCount();
    const float area = mesh->walkableArea();

    // The second seed is far from any mesh. It must neither make the call fail nor keep anything,
    // and the first seed alone has to hold the whole floor.
    EXPECT_GT(mesh->KeepReachableFrom({{-10, 0, 0}, {100, 0, 100}}), 0);
    EXPECT_FALSE(mesh->SamplePosition(ISLAND_CENTER, 0.5f, -1).found);
    EXPECT_TRUE(mesh->SamplePosition({10, 0, 5}, 0.5f, -1).found) << "both sides of the wall stay";
    EXPECT_LT(mesh->polygonCount(), before);
    // The island's top, eroded by the agent radius: some of its 25 square metres, and no more.
    EXPECT_GT(area - mesh->walkableArea(), 8.0f);
    // 4 * 2.5 * 2.5 is 25, the full top of the block. Losing more would mean that floor had been
    // dropped too.
    EXPECT_LT(area - mesh->walkableArea(), 4.0f * ISLAND_HALF * ISLAND_HALF);

    std::string error;
    std::unique_ptr<NavMesh> loaded = NavMesh::Load(mesh->Save(), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->polygonCount(), mesh->polygonCount());
    EXPECT_FALSE(loaded->SamplePosition(ISLAND_CENTER, 0.5f, -1).found);
}

TEST_F(NavMeshBuildTest, ADoorMeshWithDroppedPolygonsSurvivesASave) {
    // Islands out of reach: many polygons dropped, so the kept count falls below the door's indices.
    NavInputGeometry g = TwoRooms();
    for (int i = 0; i < 6; ++i) {
        // Twelve separate blocks 8 wide at 10 m spacing, with z from 26 to 34 on one side and
        // mirrored on the other. The floor ends at z = 10, so neither seed can reach them.
        g.AddBox({-25.0f + 10.0f * static_cast<float>(i), 1.0f, -30.0f}, {8, 2, 8});
        g.AddBox({-25.0f + 10.0f * static_cast<float>(i), 1.0f, 30.0f}, {8, 2, 8});
    }
    std::unique_ptr<NavMesh> mesh = Build(g);
    ASSERT_GT(mesh->KeepReachableFrom({{-8, 0, 0}, {8, 0, 0}}), 0);
    ASSERT_GT(mesh->VolumePolygonCount(0), 0);
    std::string error;
    std::unique_ptr<NavMesh> loaded = NavMesh::Load(mesh->Save(), error);
    ASSERT_TRUE(loaded) << error;
    // Equal counts show that Load accepted the door's polygon indices and kept them, although they
    // may exceed the number of polygons kept.
    EXPECT_EQ(loaded->VolumePolygonCount(0), mesh->VolumePolygonCount(0));
}

class NavMeshDoorTest : public QuietLog {
protected:
    std::unique_ptr<NavMesh> rooms = Build(TwoRooms());
    // One point in each room, with the straight line between them passing through the middle of
    // the doorway. Any detour therefore comes from the door's state.
    const glm::vec3 a{-8, 0, 0}, b{8, 0, 0};
};

TEST_F(NavMeshDoorTest, BlockingTheDoorSendsPathsThroughTheOtherOpening) {
    ASSERT_EQ(rooms->volumeCount(), 1);
    ASSERT_GT(rooms->VolumePolygonCount(0), 0);
    const NavMesh::NavPath open = rooms->CalculatePath(a, b, -1);
    ASSERT_TRUE(open.complete);
    // The direct line is 16 long, so 17 leaves no room for the other opening.
    EXPECT_LT(open.length, 17.0f);

    rooms->SetVolumeBlocked(0, true);
    EXPECT_TRUE(rooms->IsVolumeBlocked(0));
    const NavMesh::NavPath closed = rooms->CalculatePath(a, b, -1);
    ASSERT_TRUE(closed.complete);
    // The other opening starts at z = 6, so the shortest way through it is at least 2 * sqrt(64 +
    // 36) = 20.
    EXPECT_GT(closed.length, 20.0f);
    EXPECT_FALSE(PathTouches(closed.corners, {0, 0}, {DOOR_HALF.x, DOOR_HALF.z}, 0.0f));
    EXPECT_TRUE(PathTouches(closed.corners, {SECOND_OPENING.x, SECOND_OPENING.z}, {0.25f, 1.5f}, 0.0f));
    // Sampling in the doorway finds the floor outside it.
    const NavMesh::NavSample s = rooms->SamplePosition(DOOR_CENTER, 2.0f, -1);
    ASSERT_TRUE(s.found);
    // 0.6 - 0.35 is 0.25, half the wall's thickness, so the point found has to be clear of the
    // doorway's middle. The reach of 2 is more than the door's half-depth of 0.6, so there is
    // floor to find.
    EXPECT_GE(std::abs(s.position.x), DOOR_HALF.x - 0.35f);

    rooms->SetVolumeBlocked(0, false);
    const NavMesh::NavPath reopened = rooms->CalculatePath(a, b, -1);
    EXPECT_TRUE(reopened.complete);
    // Opening the door must restore the mesh fully, so the path comes back with the same length,
    // not merely as a complete one.
    EXPECT_FLOAT_EQ(reopened.length, open.length);
}

// ---- the saved form ----

std::uint64_t Fnv(const std::uint8_t* p, std::size_t n) {
    // 64-bit FNV-1a: each byte is XORed in before the multiplication, and overflow wraps as
    // unsigned arithmetic defines. It has to agree with the checksum in the saved form, or the
    // resealed cases would be refused for their checksum and never reach the checks they are meant
    // for.
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h = (h ^ p[i]) * 1099511628211ULL;
    }
    return h;
}

// Saved bytes altered and re-sealed with a fresh checksum, as a forged or buggy writer would.
void Reseal(std::vector<std::uint8_t>& bytes) {
    // The checksum sits in bytes 8 to 15 and covers everything from byte 16 on, so the magic and
    // version in the first 8 bytes are outside it. The buffer must hold at least 16 bytes, or the
    // length would wrap round.
    const std::uint64_t h = Fnv(bytes.data() + 16, bytes.size() - 16);
    std::memcpy(bytes.data() + 8, &h, sizeof h);
}

std::size_t TileStart(const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t magic[4] = {'V', 'A', 'N', 'D'}; // Detour's tile magic, little-endian
    // Starts after the 16-byte file header, so a real match is never 0 and the final return of 0
    // can stand for not found.
    for (std::size_t i = 16; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(&bytes[i], magic, 4) == 0) {
            return i;
        }
    }
    return 0;
}

TEST_F(NavMeshDoorTest, SavedMeshAnswersQueriesAsTheOriginal) {
    rooms->SetVolumeBlocked(0, true);
    std::string error;
    const auto loaded = NavMesh::Load(rooms->Save(), error);
    ASSERT_NE(loaded, nullptr) << error;

    EXPECT_EQ(loaded->polygonCount(), rooms->polygonCount());
    EXPECT_FLOAT_EQ(loaded->walkableArea(), rooms->walkableArea());
    ASSERT_EQ(loaded->volumeCount(), 1);
    EXPECT_TRUE(loaded->IsVolumeBlocked(0));
    const glm::vec3 points[] = {a, b, {3, 1, -7}, {14, 0, 9}, DOOR_CENTER};
    // The first round compares the meshes with the door shut, as saved, and the second with it
    // open. Positions and corners are compared exactly, because a loaded mesh should hold the same
    // numbers, not merely close ones.
    for (int round = 0; round < 2; ++round) {
        for (const glm::vec3& p : points) {
            const auto s1 = rooms->SamplePosition(p, 2, -1);
            const auto s2 = loaded->SamplePosition(p, 2, -1);
            EXPECT_EQ(s1.found, s2.found);
            EXPECT_EQ(s1.position, s2.position);
            const auto p1 = rooms->CalculatePath(a, p, -1);
            const auto p2 = loaded->CalculatePath(a, p, -1);
            EXPECT_EQ(p1.complete, p2.complete);
            EXPECT_EQ(p1.corners, p2.corners);
        }
        // The volume map came along: opening the loaded door opens the same polygons.
        rooms->SetVolumeBlocked(0, false);
        loaded->SetVolumeBlocked(0, false);
    }
}

TEST_F(NavMeshDoorTest, DamagedBytesFailCleanly) {
    const std::vector<std::uint8_t> saved = rooms->Save();
    const std::size_t tile = TileStart(saved);
    ASSERT_GT(tile, 0u);
    auto load = [](const std::vector<std::uint8_t>& bytes) {
        std::string error;
        auto mesh = NavMesh::Load(bytes, error);
        return std::make_pair(mesh != nullptr, error);
    };
    // Edits a copy, so the cases don't build on each other. Without resealing, a change after the
    // header leaves the checksum stale. With it, the checksum matches and the refusal must come
    // from a check of the contents.
    auto edited = [&](auto edit, bool reseal) {
        std::vector<std::uint8_t> bytes = saved;
        edit(bytes);
        if (reseal) {
            Reseal(bytes);
        }
        return bytes;
    };
    auto setInt = [](std::size_t at, int value) {
        // Captures by value because the returned lambda is called after setInt has returned.
        return [=](std::vector<std::uint8_t>& b) { std::memcpy(&b[at], &value, sizeof value); };
    };
    constexpr std::size_t POLY_COUNT = 24, VERT_COUNT = 28, LINK_COUNT = 32; // dtMeshHeader offsets
    constexpr std::size_t BMIN = 72, BMAX = 84, QUANT_FACTOR = 96, HEADER_SIZE = 100;
    // Where the tile's sections start, from its counts (Detour's layout, each entry 4-byte aligned).
    auto count = [&](std::size_t at) {
        int value = 0;
        std::memcpy(&value, &saved[tile + at], sizeof value);
        return static_cast<std::size_t>(value);
    };
    // Vertices take 12 bytes each (three floats), polygons 32, links 12 with 32-bit refs, and
    // detail records 12 including padding. There is one detail record per polygon, which is why
    // POLY_COUNT is used twice. The count at offset 40 is the detail vertices, which come just
    // before the detail triangles.
    const std::size_t verts = tile + HEADER_SIZE;
    const std::size_t polys = verts + 12 * count(VERT_COUNT);
    const std::size_t details = polys + 32 * count(POLY_COUNT) + 12 * count(LINK_COUNT);
    const std::size_t detailTris = details + 12 * count(POLY_COUNT) + 12 * count(40);
    auto setByte = [](std::size_t at, std::uint8_t value) {
        return [=](std::vector<std::uint8_t>& b) { b[at] = value; };
    };
    auto setFloat = [](std::size_t at, float value) {
        return [=](std::vector<std::uint8_t>& b) { std::memcpy(&b[at], &value, sizeof value); };
    };
    // The first polygon's detail triangles lose their boundary-edge flags.
    auto noBoundaryEdges = [&](std::vector<std::uint8_t>& b) {
        // In a detail record the first triangle's index is at byte 4 and the triangle count at
        // byte 9. Each triangle is four bytes, three vertex indices and then the edge flags that
        // are cleared here.
        std::uint32_t triBase = 0;
        std::memcpy(&triBase, &b[details + 4], sizeof triBase);
        for (std::size_t t = 0; t < b[details + 9]; ++t) {
            b[detailTris + 4 * (triBase + t) + 3] = 0;
        }
    };
    // The tile's own lower x bound. Writing it over the upper one gives a width of exactly zero,
    // where an arbitrary number might only make the tile narrow or reversed.
    float lowX = 0.0f;
    std::memcpy(&lowX, &saved[tile + BMIN], sizeof lowX);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", std::vector<std::uint8_t>(saved.begin(), saved.begin() + 16)},
        {"one byte short", std::vector<std::uint8_t>(saved.begin(), saved.end() - 1)},
        {"one byte long", edited([](auto& b) { b.push_back(0); }, false)},
        {"wrong magic", edited([](auto& b) { b[0] = 'X'; }, false)},
        {"other version", edited([](auto& b) { b[4] = 99; }, false)},
        {"a flipped bit in the middle", edited([](auto& b) { b[b.size() / 2] ^= 0x10; }, false)},
        {"resealed: more polygons than stored", edited(setInt(tile + POLY_COUNT, 100000), true)},
        {"resealed: no vertices", edited(setInt(tile + VERT_COUNT, 0), true)},
        {"resealed: negative links", edited(setInt(tile + LINK_COUNT, -5), true)},
        {"resealed: a volume past the mesh", edited(setInt(16 + sizeof(NavBuildSettings) + 4 + 1 + 4, 1 << 20), true)},
        {"resealed: a polygon without detail triangles", edited(setByte(details + 9, 0), true)},
        {"resealed: a polygon's detail without a boundary edge", edited(noBoundaryEdges, true)},
        {"resealed: a vertex far beyond the world", edited(setFloat(verts, 1e30f), true)},
        {"resealed: a tile no wider than a point", edited(setFloat(tile + BMAX, lowX), true)},
        {"resealed: bounds upside down", edited(setFloat(tile + BMIN, 1e5f), true)},
        {"resealed: a quantisation beyond 16 bits", edited(setFloat(tile + QUANT_FACTOR, 1e30f), true)},
        {"resealed: a quantisation of zero", edited(setFloat(tile + QUANT_FACTOR, 0.0f), true)},
    };
    for (const Case& c : cases) {
        const auto [ok, error] = load(c.bytes);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Any single byte of the tile changed and resealed: refused, or a mesh that queries safely.
    for (std::size_t at = tile; at < saved.size(); ++at) {
        std::vector<std::uint8_t> bytes = saved;
        // XOR with a non-zero value changes the byte whatever it held, so no pass of the loop
        // tests the unaltered mesh.
        bytes[at] ^= 0xA5;
        Reseal(bytes);
        std::string error;
        if (auto mesh = NavMesh::Load(bytes, error)) {
            // The answers aren't checked, since an altered mesh may rightly answer differently.
            // The calls only have to return.
            mesh->SamplePosition(a, 2, -1);
            mesh->CalculatePath(a, b, -1);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

} // namespace
