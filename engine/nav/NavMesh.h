#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// A navigation mesh: the walkable polygons of a level, built once with Recast and queried with
// Detour. Queries run on the main thread only (they share one query object).
//
// Area masks: bit 0 (value 1) is the walkable area, the only area the builder makes; -1 means all.
// Volume passages are walkable floor too. Polygons of a blocked volume are left out of every query.
// The mesh lies on floors at whole multiples of the cell height, and up to one cell height above
// other floors.
class NavMesh {
public:
    static constexpr int MAX_VOLUMES = 62;
    static constexpr int WALKABLE_AREA = 1;
    static constexpr std::uint16_t WALKABLE_FLAG = 0x0001;
    static constexpr std::uint16_t BLOCKED_FLAG = 0x8000;
    // The half-size of the box searched for the mesh around a path's ends and an agent's targets.
    static constexpr float SEARCH_EXTENT = 5.0f;
    // Geometry, volumes and query points lie within this many metres of the origin on each axis;
    // points beyond it are never on the mesh.
    static constexpr float MAX_COORDINATE = 1.0e6f;

    struct NavSample {
        bool found = false;
        glm::vec3 position{0.0f};
        float distance = 0.0f;
    };

    struct NavPath {
        // Reaches the destination's point on the mesh; a partial path ends where it got closest.
        bool complete = false;
        // From the start's point on the mesh to the end's; empty when either end has no mesh nearby.
        std::vector<glm::vec3> corners;
        float length = 0.0f;
    };

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // A single-tile mesh of the geometry's walkable surfaces. nullptr with a reason in `error` for
    // empty or malformed geometry, bad settings, too many volumes, or a level too large for one tile.
    static std::unique_ptr<NavMesh> Build(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                          std::string& error);

    // The mesh, its volumes and their blocked states, for an on-disk cache (this machine's byte order).
    std::vector<std::uint8_t> Save() const;
    // Reads what Save wrote. Truncated, altered or foreign bytes give nullptr and a reason.
    static std::unique_ptr<NavMesh> Load(const std::vector<std::uint8_t>& bytes, std::string& error);

    // The nearest point on the mesh within maxDistance (a sphere) of `point`, in the areas of the mask.
    // Not found: found = false, position = point, distance = infinity.
    NavSample SamplePosition(glm::vec3 point, float maxDistance, int areaMask) const;

    // The shortest path over the mesh. Each end is first moved to the nearest mesh point within
    // SEARCH_EXTENT of it; an unreachable destination gives a partial path to the closest point.
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to, int areaMask) const;

    int polygonCount() const { return _polygonCount; }
    // The summed area of all polygons, in square metres.
    float walkableArea() const { return _walkableArea; }
    const NavBuildSettings& settings() const { return _settings; }

    // Drops every polygon that no walk from a seed can reach (roofs, sealed rooms), so queries
    // never land there. Seeds further than SEARCH_EXTENT from the mesh are ignored. Returns how
    // many polygons were dropped; the counts and area above then cover the kept ones only.
    int KeepReachableFrom(const std::vector<glm::vec3>& seeds);

    int volumeCount() const { return static_cast<int>(_volumePolys.size()); }
    // Closes or opens a volume's passage. [Limits: 0 <= index < volumeCount()]
    void SetVolumeBlocked(int index, bool blocked);
    bool IsVolumeBlocked(int index) const;
    // The number of polygons a volume got; 0 when it covers no walkable floor.
    int VolumePolygonCount(int index) const;

private:
    friend class NavMeshRaw;

    NavMesh();
    bool Adopt(std::uint8_t* tileData, int tileSize, std::string& error);
    void Summarise();

    NavBuildSettings _settings;
    dtNavMesh* _navMesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    // Poly refs of each volume.
    std::vector<std::vector<std::uint32_t>> _volumePolys;
    std::vector<bool> _volumeBlocked;
    int _polygonCount = 0;
    float _walkableArea = 0.0f;
    // Bumped whenever a volume opens or closes, so crowds know to re-plan.
    int _blockedVersion = 0;
};

} // namespace engine
