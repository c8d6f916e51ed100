#pragma once

// Engine-internal: the Detour objects behind a NavMesh and the crowd set-up the nav module uses,
// for the module's own sources, its tests and its benchmarks. Never include from a public header.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshRaw {
public:
    // Search nodes of a path query, and the longest corridor a path keeps, in polygons.
    static constexpr int QUERY_NODES = 2048;
    static constexpr int PATH_POLYS = 256;

    struct Nearest {
        dtPolyRef ref = 0; // 0 when no polygon overlaps the box
        glm::vec3 position{0.0f};
        float distanceSquared = 0.0f;
    };

    static dtNavMesh& Mesh(const NavMesh& mesh) { return *mesh._navMesh; }
    // The mesh's shared query object. Main thread only.
    static dtNavMeshQuery& Query(const NavMesh& mesh) { return *mesh._query; }
    static int BlockedVersion(const NavMesh& mesh) { return mesh._blockedVersion; }

    // Lets through the areas of the mask and no blocked polygon (blocked ones too when passBlocked).
    static void SetAreaMask(dtQueryFilter& filter, int areaMask, bool passBlocked = false);
    // Whether the polygon is one of the volume's. [Limits: 0 <= index < mesh.volumeCount()]
    static bool InVolume(const NavMesh& mesh, int index, dtPolyRef ref);
    // The point of the polygons overlapping the box that is nearest to `point` in straight-line
    // distance (Detour's own search prefers a polygon under the point to a nearer one beside it).
    static Nearest FindNearest(const NavMesh& mesh, glm::vec3 point, glm::vec3 halfExtents,
                               const dtQueryFilter& filter);

    // The path over a corridor that a search `found` from start to end: its corners, to the point of
    // its last polygon nearest the end when it stops short. Empty when the search failed.
    static NavMesh::NavPath Straighten(const dtNavMeshQuery& query, const Nearest& start, const Nearest& end,
                                       const dtPolyRef* polys, int polyCount, dtStatus found);

    // Initialises a crowd on the mesh with the engine's avoidance settings and filter 0 open to
    // all areas. False when Detour is out of memory.
    static bool InitCrowd(dtCrowd& crowd, const NavMesh& mesh, int maxAgents);
    // An agent's crowd parameters: separation and path smoothing on, and avoidance unless turned off.
    static dtCrowdAgentParams AgentParams(float radius, float height, float maxSpeed, float maxAcceleration,
                                          int filterIndex, bool avoidance = true);
};

} // namespace engine
