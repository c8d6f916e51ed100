#include "engine/nav/NavMeshRaw.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <DetourCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Walks the polygons Detour finds in the box and keeps the nearest point, as Detour's own nearest
// search does, but by straight-line distance only.
class NearestQuery : public dtPolyQuery {
public:
    NearestQuery(const dtNavMeshQuery& query, const float* point) : _query(query), _point(point) {}

    void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            _query.closestPointOnPoly(refs[i], _point, closest, nullptr);
            const float d = dtVdistSqr(_point, closest);
            if (d < best.distanceSquared) {
                best.ref = refs[i];
                best.position = {closest[0], closest[1], closest[2]};
                best.distanceSquared = d;
            }
        }
    }

    NavMeshRaw::Nearest best{0, glm::vec3(0.0f), std::numeric_limits<float>::infinity()};

private:
    const dtNavMeshQuery& _query;
    const float* _point;
};

// The boxes tried before the caller's, smallest first. Chase targets, agents and patrol points
// mostly lie within a few centimetres of the mesh, and the smaller the box, the fewer polygons of
// a maze there are to measure.
constexpr float NEAR_EXTENTS[] = {0.25f, 1.0f, 2.5f};

} // namespace

void NavMeshRaw::SetAreaMask(dtQueryFilter& filter, int areaMask, bool passBlocked) {
    // Area k + 1 carries poly flag bit k (the builder gives walkable polygons flag 1), so the mask
    // is an include-flag set; the top bit is the blocked flag.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask) & static_cast<unsigned short>(~NavMesh::BLOCKED_FLAG));
    filter.setExcludeFlags(passBlocked ? 0 : NavMesh::BLOCKED_FLAG);
}

bool NavMeshRaw::InVolume(const NavMesh& mesh, int index, dtPolyRef ref) {
    const std::vector<std::uint32_t>& polys = mesh._volumePolys[static_cast<std::size_t>(index)];
    return std::find(polys.begin(), polys.end(), ref) != polys.end();
}

NavMeshRaw::Nearest NavMeshRaw::FindNearest(const NavMesh& mesh, glm::vec3 point, glm::vec3 halfExtents,
                                            const dtQueryFilter& filter) {
    const float center[3] = {point.x, point.y, point.z};
    // Most points lie close to the mesh. A small box first finds the nearest polygon at a fraction
    // of the cost, and its answer is exact when nearer than the box's nearest side: nothing outside
    // the box can be nearer than that. Detour visits the polygons in the same order whatever the
    // box, so ties go the same way too.
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    const float largest = std::max({halfExtents.x, halfExtents.y, halfExtents.z});
    for (const float extent : NEAR_EXTENTS) {
        const float near = std::min(extent, smallest);
        if (near >= largest) {
            break;
        }
        const float small[3] = {near, near, near};
        NearestQuery first(*mesh._query, center);
        mesh._query->queryPolygons(center, small, &filter, &first);
        if (first.best.ref != 0 && first.best.distanceSquared <= near * near) {
            return first.best;
        }
        if (near >= smallest) {
            break; // a larger box would not be smaller than the caller's on every side
        }
    }
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    NearestQuery query(*mesh._query, center);
    mesh._query->queryPolygons(center, extents, &filter, &query);
    return query.best;
}

NavMesh::NavPath NavMeshRaw::Straighten(const dtNavMeshQuery& query, const Nearest& start, const Nearest& end,
                                        const dtPolyRef* polys, int polyCount, dtStatus found) {
    NavMesh::NavPath path;
    if (dtStatusFailed(found) || polyCount == 0) {
        return path;
    }
    glm::vec3 goal = end.position;
    const bool reached = polys[polyCount - 1] == end.ref;
    if (!reached) {
        query.closestPointOnPoly(polys[polyCount - 1], glm::value_ptr(end.position), glm::value_ptr(goal), nullptr);
    }
    float corners[PATH_POLYS * 3];
    int cornerCount = 0;
    const dtStatus straight = query.findStraightPath(glm::value_ptr(start.position), glm::value_ptr(goal), polys,
                                                     polyCount, corners, nullptr, nullptr, &cornerCount, PATH_POLYS);
    if (dtStatusFailed(straight) || cornerCount == 0) {
        return path;
    }
    path.corners.resize(static_cast<std::size_t>(cornerCount));
    std::memcpy(path.corners.data(), corners, sizeof(float) * 3 * static_cast<std::size_t>(cornerCount));
    for (int i = 1; i < cornerCount; ++i) {
        path.length += glm::distance(path.corners[i - 1], path.corners[i]);
    }
    path.complete =
        reached && !dtStatusDetail(found, DT_PARTIAL_RESULT) && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    return path;
}

bool NavMeshRaw::InitCrowd(dtCrowd& crowd, const NavMesh& mesh, int maxAgents) {
    // The radius sizes the neighbour grid and the box an agent that lost the mesh searches; agents
    // may be wider than the one the mesh was built for.
    const float maxAgentRadius = std::max(1.0f, mesh.settings().agentRadius * 2.0f);
    if (!crowd.init(maxAgents, maxAgentRadius, mesh._navMesh)) {
        return false;
    }
    // Medium quality: adaptive sampling with two rings at depth two. Detour's default depth of 5
    // costs about twice as much for a difference hard to see in corridors.
    dtObstacleAvoidanceParams avoidance = *crowd.getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd.setObstacleAvoidanceParams(0, &avoidance);
    SetAreaMask(*crowd.getEditableFilter(0), -1);
    return true;
}

dtCrowdAgentParams NavMeshRaw::AgentParams(float radius, float height, float maxSpeed, float maxAcceleration,
                                           int filterIndex, bool avoidance) {
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxSpeed = maxSpeed;
    params.maxAcceleration = maxAcceleration;
    // Wide enough to see a neighbour coming; the local boundary it gathers is the costliest query
    // in a crowd frame on a maze of small polygons, so it stays short.
    params.collisionQueryRange = radius * 5.0f;
    params.pathOptimizationRange = radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | (avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = static_cast<unsigned char>(filterIndex);
    return params;
}

} // namespace engine
