/*
 * Checks NavMeshRaw::FindNearest against an exhaustive search over the whole mesh. BruteNearest
 * walks the polygons of each loaded tile and keeps the closest point. The test builds three
 * levels, sweeps a grid of points over each, and compares the two answers wherever the exhaustive
 * one lies within NavMesh::SEARCH_EXTENT. Both searches share one filter, so a difference can only
 * come from how FindNearest looks for its answer.
 */
#include "engine/nav/NavMeshRaw.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/nav/NavTestLevels.h"

using engine::NavMesh;
using engine::NavMeshRaw;

namespace {

// Every polygon the filter lets through, nearest first in straight-line distance: the answer
// FindNearest must give whatever boxes it tries on the way.
NavMeshRaw::Nearest BruteNearest(const NavMesh& mesh, glm::vec3 point, const dtQueryFilter& filter) {
    const dtNavMesh& m = NavMeshRaw::Mesh(mesh);
    const dtNavMeshQuery& query = NavMeshRaw::Query(mesh);
    // If no polygon passes, this is returned unchanged: a ref of 0 and an infinite distance, which
    // the caller's range check then skips.
    NavMeshRaw::Nearest best{0, glm::vec3(0.0f), std::numeric_limits<float>::infinity()};
    const float p[3] = {point.x, point.y, point.z};
    for (int t = 0; t < m.getMaxTiles(); ++t) {
        const dtMeshTile* tile = m.getTile(t);
        if (!tile || !tile->header) {
            continue;
        }
        const dtPolyRef base = m.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly* poly = &tile->polys[i];
            // A tile's base ref has its polygon index bits clear, so OR-ing in the index gives the
            // full ref.
            const dtPolyRef ref = base | static_cast<dtPolyRef>(i);
            const bool passes =
                (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
            if (poly->getType() != DT_POLYTYPE_GROUND || !passes) {
                continue;
            }
            float closest[3];
            query.closestPointOnPoly(ref, p, closest, nullptr);
            const glm::vec3 c(closest[0], closest[1], closest[2]);
            const float d = glm::dot(c - point, c - point);
            if (d < best.distanceSquared) {
                best = {ref, c, d};
            }
        }
    }
    return best;
}

} // namespace

// The search tries small boxes before the caller's; it must still find the nearest point of all,
// above the floor, beside walls and ledges, under and over the raised block.
TEST(NavMeshRawTest, FindNearestGivesTheNearestPolygonWhateverBoxItTriesFirst) {
    engine::Log::MuteStderr(true);
    struct Level {
        const char* name;
        engine::NavInputGeometry geometry;
    };
    const Level levels[] = {
        {"open", navtest::OpenLevel()}, {"slalom", navtest::Slalom()}, {"rooms", navtest::TwoRooms()}};
    // The floor's top is at 0 and the raised block's at 1.5, so these fall inside the slab, just
    // above the floor, inside the block, and just above its top (1.62).
    const float heights[] = {-0.4f, 0.02f, 0.2f, 0.45f, 0.9f, 1.3f, 1.62f, 2.2f};
    dtQueryFilter filter;
    NavMeshRaw::SetAreaMask(filter, -1);
    for (const Level& level : levels) {
        const std::unique_ptr<NavMesh> mesh = navtest::Build(level.geometry);
        int checked = 0;
        for (float x = -15.3f; x <= 15.3f; x += 0.45f) {
            for (float z = -10.3f; z <= 10.3f; z += 0.45f) {
                for (const float y : heights) {
                    const glm::vec3 point(x, y, z);
                    const NavMeshRaw::Nearest want = BruteNearest(*mesh, point, filter);
                    if (want.distanceSquared > NavMesh::SEARCH_EXTENT * NavMesh::SEARCH_EXTENT) {
                        continue; // nothing within the box: not a question of which box
                    }
                    const NavMeshRaw::Nearest got =
                        NavMeshRaw::FindNearest(*mesh, point, glm::vec3(NavMesh::SEARCH_EXTENT), filter);
                    // The ref only has to be non-zero: on an edge shared by two polygons either
                    // one is a right answer, so distance and position are compared instead.
                    ASSERT_NE(got.ref, 0u) << level.name << " at " << x << ", " << y << ", " << z;
                    ASSERT_NEAR(got.distanceSquared, want.distanceSquared, 1e-5f)
                        << level.name << " at " << x << ", " << y << ", " << z;
                    ASSERT_NEAR(glm::distance(got.position, want.position), 0.0f, 1e-3f)
                        << level.name << " at " << x << ", " << y << ", " << z;
                    ++checked;
                }
            }
        }
        // The grid offers about 25,000 points a level (some 68 by 46 by 8); this stops the test
        // from passing because nearly all were skipped.
        EXPECT_GT(checked, 10000) << level.name;
    }
    engine::Log::MuteStderr(false);
}
