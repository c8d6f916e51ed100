/*
 * Checks how BatchOrder rearranges a triangle batch for a viewpoint: which columns it keeps, in
 * what order, and how the result splits into texture ranges. Pieces builds small named quads and
 * hands them to Build; each test then calls Update with an eye and a view matrix and reads
 * indices() and ranges(). Since each quad owns four consecutive vertices, an index divided by four
 * leads back to the piece's name, so expectations can be written as lists of names. The cone tests
 * check the box test alone first, then its effect on the order.
 */
#include "engine/render/gl/BatchOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>

using engine::gl::BatchOrder;
using engine::gl::SceneVertex;

namespace {

// Level-like pieces as the batch holds them: each a quad of two triangles, grouped by texture.
class Pieces {
public:
    // An upright 2x2 wall facing along z, its centre at `centre`.
    void Wall(const std::string& name, unsigned texture, glm::vec3 centre) {
        // The corners go round the quad, as the index pattern 0 1 2, 0 2 3 in Built needs; another
        // corner order would make the two triangles overlap instead of filling the square.
        Quad(name, texture, centre + glm::vec3(-1, -1, 0), centre + glm::vec3(1, -1, 0), centre + glm::vec3(1, 1, 0),
             centre + glm::vec3(-1, 1, 0));
    }
    // A flat 2x2 square at its centre's height.
    void Floor(const std::string& name, unsigned texture, glm::vec3 centre) {
        Quad(name, texture, centre + glm::vec3(-1, 0, -1), centre + glm::vec3(1, 0, -1), centre + glm::vec3(1, 0, 1),
             centre + glm::vec3(-1, 0, 1));
    }

    // Turns the added quads into the index list and texture ranges that Build takes. Sorting moves
    // only the quad records: vertices and names stay in the order they were added, so `base` and
    // the index / 4 lookup remain right. The stable sort keeps pieces of one texture in the order
    // they were added, which lets a test add them out of distance order on purpose.
    BatchOrder Built() {
        // Sorted by texture as the batch does.
        std::stable_sort(_quads.begin(), _quads.end(), [](const Q& a, const Q& b) { return a.texture < b.texture; });
        // Cleared first so that a second call rebuilds the lists instead of appending to them.
        indices.clear();
        ranges.clear();
        for (const Q& q : _quads) {
            const int first = static_cast<int>(indices.size());
            // Two triangles share the diagonal from corner 0 to corner 2. The second quad added
            // has base 4 and gives 4 5 6, 4 6 7.
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
                indices.push_back(q.base + k);
            }
            // Neighbouring quads of one texture share a range: three walls of texture 1 become the
            // single range {1, 0, 18}. This works because the sort has put equal textures side by
            // side.
            if (!ranges.empty() && ranges.back().texture == q.texture) {
                ranges.back().count += 6;
            } else {
                ranges.push_back({q.texture, first, 6});
            }
        }
        BatchOrder order;
        order.Build(vertices, indices, ranges);
        return order;
    }

    // The pieces in the order their triangles come, each named once.
    std::vector<std::string> Drawn(const BatchOrder& order) const {
        std::vector<std::string> names;
        for (std::uint32_t index : order.indices()) {
            // Integer division gives the quad number: indices 4 to 7 belong to quad 1. at() throws
            // on an index beyond the known quads instead of reading past the names.
            const std::string& name = _names.at(index / 4);
            // Merges neighbours only, so a piece whose triangles were torn apart by another piece
            // would be listed twice and fail the comparison.
            if (names.empty() || names.back() != name) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::vector<SceneVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<BatchOrder::Range> ranges;

private:
    // `base` is the quad's first vertex, fixed when the quad is added and unaffected by sorting.
    struct Q {
        unsigned texture;
        std::uint32_t base;
    };
    void Quad(const std::string& name, unsigned texture, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            SceneVertex v;
            // Only the position is filled in, so upright and flat pieces differ to BatchOrder by
            // where their corners lie.
            v.position = p;
            vertices.push_back(v);
        }
        _names.push_back(name);
        _quads.push_back({texture, base});
    }
    std::vector<std::string> _names; // by quad
    std::vector<Q> _quads;
};

// Returns projection times view. With 60 degrees of vertical field and a 16:9 picture, the view
// reaches about 1.03 units to each side per unit of depth. Up is the y axis, so eye and target
// must not lie straight above one another.
glm::mat4 View(glm::vec3 eye, glm::vec3 target) {
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f) *
           glm::lookAt(eye, target, glm::vec3(0, 1, 0));
}

struct OrderCase {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
    std::vector<std::string> drawn; // front to back, without what is out of view
};

// Runs the same four walls from several viewpoints, so one layout covers both ordering and
// culling.
class BatchOrderViewTest : public ::testing::TestWithParam<OrderCase> {};

// Walls down a corridor along z, each inside one column, with one off to the side of the corridor.
TEST_P(BatchOrderViewTest, DrawsTheWallsInViewNearestFirst) {
    // Looking along +z from z = 0, the view at depth 18 is about 18.5 wide to each side and ends
    // near x = 20.5, while "aside" starts at x = 41 and is dropped. Turned towards +x from z = 15,
    // "aside" is 40 ahead and 3 off the axis, well in view, and the corridor walls fall outside.
    const OrderCase& c = GetParam();
    Pieces pieces;
    pieces.Wall("far", 1, {2, 1, 30});
    pieces.Wall("near", 1, {2, 1, 6});
    pieces.Wall("middle", 1, {2, 1, 18});
    pieces.Wall("aside", 1, {42, 1, 18});
    BatchOrder order = pieces.Built();
    order.Update(c.eye, View(c.eye, c.target));
    EXPECT_EQ(pieces.Drawn(order), c.drawn);
    // Each wall sits in a column of its own, so the number of visible chunks equals the number of
    // walls drawn.
    EXPECT_EQ(order.visibleChunks(), static_cast<int>(c.drawn.size()));
    EXPECT_EQ(order.chunkCount(), 4);
    // The walls share one texture, so however the columns are shuffled they come out as one range;
    // with nothing in view there is no range at all, not an empty one.
    ASSERT_EQ(order.ranges().size(), c.drawn.empty() ? 0u : 1u);
    if (!c.drawn.empty()) {
        EXPECT_EQ(order.ranges()[0].first, 0);
        EXPECT_EQ(order.ranges()[0].count, static_cast<int>(order.indices().size()));
    }
}

// Case names become part of the test names, where the test library takes letters, digits and
// underscores, hence no spaces in them.
INSTANTIATE_TEST_SUITE_P(
    Views, BatchOrderViewTest,
    ::testing::Values(OrderCase{"LookingDownTheCorridor", {2, 1, 0}, {2, 1, 1}, {"near", "middle", "far"}},
                      OrderCase{"LookingBackFromItsEnd", {2, 1, 40}, {2, 1, 39}, {"far", "middle", "near"}},
                      OrderCase{"StandingBetweenTwoWalls", {2, 1, 12}, {2, 1, 13}, {"middle", "far"}},
                      OrderCase{"FacingTheSideWall", {2, 1, 15}, {3, 1, 15}, {"aside"}},
                      OrderCase{"LookingAwayFromEverything", {2, 1, -5}, {2, 1, -6}, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The wall has the highest texture number and is the farthest piece, 14 away against 6, so neither
// texture order nor distance could put it first; being upright does.
TEST(BatchOrderTest, UprightGroupsGoBeforeFlatOnesAndEachGroupKeepsItsTexture) {
    Pieces pieces;
    pieces.Floor("floor", 1, {2, 0, 6});
    pieces.Floor("ceiling", 2, {2, 3, 6});
    pieces.Wall("wall", 3, {2, 1, 14});
    BatchOrder order = pieces.Built();
    order.Update({2, 1.5f, 0}, View({2, 1.5f, 0}, {2, 1.5f, 1}));
    ASSERT_EQ(order.ranges().size(), 3u);
    EXPECT_EQ(order.ranges()[0].texture, 3u); // the wall, though the floors are nearer
    EXPECT_EQ(order.ranges()[1].texture, 1u);
    EXPECT_EQ(order.ranges()[2].texture, 2u);
    EXPECT_EQ(pieces.Drawn(order), (std::vector<std::string>{"wall", "floor", "ceiling"}));
    // The ranges must follow one another without gaps or overlap: they start at 0, 6 and 12, and
    // each covers one quad.
    int next = 0;
    for (const BatchOrder::Range& r : order.ranges()) {
        EXPECT_EQ(r.first, next);
        EXPECT_EQ(r.count, 6);
        next += r.count;
    }
}

TEST(BatchOrderTest, AWideViewKeepsEveryTriangleExactlyOnce) {
    Pieces pieces;
    for (int x = -3; x <= 3; ++x) {
        for (int z = 1; z <= 4; ++z) {
            // The remainder keeps the sign of x + z, so the walls use three textures: x + z = -1
            // gives 0, an even sum gives 1 and a positive odd sum gives 2. Mixed with the floors'
            // texture 7, this spreads each texture over many places.
            pieces.Wall("w", static_cast<unsigned>(1 + (x + z) % 2 * 1), {x * 5.0f, 1.0f, z * 5.0f});
            pieces.Floor("f", 7, {x * 5.0f, 0.0f, z * 5.0f});
        }
    }
    BatchOrder order = pieces.Built();
    order.Update({0, 40, -10}, View({0, 40, -10}, {0, 0, 12}));
    // A multiset because indices repeat: each quad uses its corners 0 and 2 twice. The 56 quads
    // give 336 indices, and comparing counts catches a lost or doubled triangle that a plain set
    // would hide.
    std::multiset<std::uint32_t> want(pieces.indices.begin(), pieces.indices.end());
    std::multiset<std::uint32_t> got(order.indices().begin(), order.indices().end());
    EXPECT_EQ(got, want);
    // Triangles stay whole: each three indices are one of the quad's two triangles.
    for (std::size_t i = 0; i + 2 < order.indices().size(); i += 3) {
        const std::uint32_t a = order.indices()[i], b = order.indices()[i + 1], c = order.indices()[i + 2];
        EXPECT_EQ(a / 4, b / 4);
        EXPECT_EQ(a / 4, c / 4);
    }
}

// Update's result follows the order it produces, not its arguments: a small step that leaves the
// same walls in the same order reports no change, while turning round at the far end does.
TEST(BatchOrderTest, UpdateTellsWhetherTheIndicesChanged) {
    Pieces pieces;
    pieces.Wall("near", 1, {2, 1, 6});
    pieces.Wall("far", 1, {2, 1, 30});
    BatchOrder order = pieces.Built();
    const glm::mat4 forward = View({2, 1, 0}, {2, 1, 1});
    EXPECT_TRUE(order.Update({2, 1, 0}, forward));
    EXPECT_FALSE(order.Update({2, 1, 0}, forward));
    EXPECT_FALSE(order.Update({2, 1, 0.5f}, View({2, 1, 0.5f}, {2, 1, 1}))); // same walls, same order
    EXPECT_TRUE(order.Update({2, 1, 40}, View({2, 1, 40}, {2, 1, 39})));
    EXPECT_EQ(pieces.Drawn(order), (std::vector<std::string>{"far", "near"}));
    // Building from the same data must still make the next Update report a change, although the
    // resulting order equals the one before.
    order.Build(pieces.vertices, pieces.indices, pieces.ranges);
    EXPECT_TRUE(order.Update({2, 1, 40}, View({2, 1, 40}, {2, 1, 39}))) << "a new batch is always new";
}

// The first range covers nine indices, two good triangles and one with index 99 where there are
// four vertices; that triangle must go, leaving a count of 6. The second range runs past the end
// of the indices and the third starts before them.
TEST(BatchOrderTest, BrokenIndicesAndRangesAreDroppedNotRead) {
    Pieces pieces;
    pieces.Wall("near", 1, {2, 1, 6});
    // Called to fill the public `indices` and `ranges`; the order it returns is not needed.
    pieces.Built();
    std::vector<std::uint32_t> indices = pieces.indices;
    indices.insert(indices.end(), {0, 1, 99}); // past the vertices
    std::vector<BatchOrder::Range> ranges = {{1, 0, static_cast<int>(indices.size())}, {2, 3, 1000}, {3, -6, 3}};
    BatchOrder order;
    order.Build(pieces.vertices, indices, ranges);
    order.Update({2, 1, 0}, View({2, 1, 0}, {2, 1, 1}));
    for (std::uint32_t index : order.indices()) {
        EXPECT_LT(index, pieces.vertices.size());
    }
    // Guards the access to element 0 below, which would be undefined on an empty list.
    ASSERT_FALSE(order.ranges().empty());
    EXPECT_EQ(order.ranges()[0].count, 6);
}

// An axis-aligned box by its two opposite corners, and whether the cone may touch it.
struct ReachCase {
    const char* name;
    glm::vec3 min, max;
    bool reached;
};

class BatchOrderConeTest : public ::testing::TestWithParam<ReachCase> {};

// A torch at the origin shining along +z, 10 m long, 30 degrees across.
TEST_P(BatchOrderConeTest, TellsWhichBoxesTheConeMayLight) {
    const ReachCase& c = GetParam();
    // The cone takes the cosine of the half angle, so 30 degrees across is cos(15), about 0.966.
    const BatchOrder::Cone cone{{0, 0, 0}, {0, 0, 1}, std::cos(glm::radians(15.0f)), 10.0f};
    EXPECT_EQ(BatchOrder::MayReach(cone, c.min, c.max), c.reached);
}

// The edge cases in numbers: "AcrossTheRim" has its centre at x 2.2, z 7, about 17 degrees off the
// axis and outside the 15, but its edge at x 1.2, z 8 is about 8.5 degrees off. "BesideTheCone"
// gets no nearer to the axis than x 3, z 5, about 31 degrees. "AroundTheTorch" contains the cone's
// tip, so it counts whatever the angle.
INSTANTIATE_TEST_SUITE_P(Boxes, BatchOrderConeTest,
                         ::testing::Values(ReachCase{"Ahead", {-0.5f, -0.5f, 4}, {0.5f, 0.5f, 5}, true},
                                           ReachCase{
                                               "AheadPastTheRange", {-0.5f, -0.5f, 10.5f}, {0.5f, 0.5f, 12}, false},
                                           ReachCase{"StraddlingTheRange", {-0.5f, -0.5f, 9}, {0.5f, 0.5f, 12}, true},
                                           ReachCase{"Behind", {-0.5f, -0.5f, -5}, {0.5f, 0.5f, -4}, false},
                                           ReachCase{"BesideTheCone", {3, -0.5f, 4}, {4, 0.5f, 5}, false},
                                           // Its centre is outside the cone, its near corner inside.
                                           ReachCase{"AcrossTheRim", {1.2f, -0.5f, 6}, {3.2f, 0.5f, 8}, true},
                                           ReachCase{"AroundTheTorch", {-1, -1, -1}, {1, 1, 1}, true}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// "past the light" is 30 away with a reach of 20; "beside it" starts 7 to the side at depth 10,
// about 35 degrees off an axis with a half angle of 20. Both go after the lit wall, and among
// themselves the nearer comes first.
TEST(BatchOrderTest, ColumnsTheConeCannotReachComeApartAfterTheOthers) {
    Pieces pieces;
    pieces.Wall("lit", 1, {2, 1, 6});
    pieces.Wall("past the light", 1, {2, 1, 30});
    pieces.Wall("beside it", 1, {10, 1, 10});
    BatchOrder order = pieces.Built();
    const BatchOrder::Cone torch{{2, 1, 0}, {0, 0, 1}, std::cos(glm::radians(20.0f)), 20.0f};
    order.Update({2, 1, 0}, View({2, 1, 0}, {2, 1, 1}), &torch);
    EXPECT_EQ(pieces.Drawn(order), (std::vector<std::string>{"lit", "beside it", "past the light"}));
    // One texture now gives two ranges, because a range carries a single `inCone` value: 6 indices
    // for the lit wall, then 12 for the other two.
    ASSERT_EQ(order.ranges().size(), 2u);
    EXPECT_TRUE(order.ranges()[0].inCone);
    EXPECT_EQ(order.ranges()[0].count, 6);
    EXPECT_FALSE(order.ranges()[1].inCone);
    EXPECT_EQ(order.ranges()[1].first, 6);
    EXPECT_EQ(order.ranges()[1].count, 12);
    // Without a cone nothing comes apart.
    order.Update({2, 1, 0}, View({2, 1, 0}, {2, 1, 1}));
    // With no cone given, the columns all count as inside it, so the split disappears and the
    // range is marked `inCone`.
    ASSERT_EQ(order.ranges().size(), 1u);
    EXPECT_TRUE(order.ranges()[0].inCone);
    EXPECT_EQ(pieces.Drawn(order), (std::vector<std::string>{"lit", "beside it", "past the light"}));
}

TEST(BatchOrderTest, ColumnsFromTheFarthestDistanceOnAreLeftOut) {
    Pieces pieces;
    pieces.Wall("near", 1, {2, 1, 6});
    pieces.Wall("middle", 1, {2, 1, 18});
    pieces.Wall("far", 1, {2, 1, 30});
    BatchOrder order = pieces.Built();
    const glm::mat4 view = View({2, 1, 0}, {2, 1, 1});
    const std::pair<float, std::vector<std::string>> cases[] = {
        {INFINITY, {"near", "middle", "far"}}, {18.5f, {"near", "middle"}}, {17.5f, {"near"}}, {1.0f, {}}};
    // One order is updated again and again with a shrinking limit, which also shows that columns
    // from the previous Update do not linger.
    for (const auto& [farthest, drawn] : cases) {
        SCOPED_TRACE(farthest);
        order.Update({2, 1, 0}, view, nullptr, farthest);
        EXPECT_EQ(pieces.Drawn(order), drawn);
        EXPECT_EQ(order.visibleChunks(), static_cast<int>(drawn.size()));
    }
}

} // namespace
