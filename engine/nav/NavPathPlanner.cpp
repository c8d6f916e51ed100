// Detour's sliced search over a query of the planner's own: the mesh's shared query answers the
// one-call searches, and a plan holds its open list between slices.
#include "engine/nav/NavPathPlanner.h"

#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshRaw.h"

namespace engine {
namespace {

// A NaN or infinite coordinate fails these comparisons too, so Begin turns such points away before
// Detour sees them.
bool InWorld(glm::vec3 v) {
    return std::abs(v.x) <= NavMesh::MAX_COORDINATE && std::abs(v.y) <= NavMesh::MAX_COORDINATE &&
           std::abs(v.z) <= NavMesh::MAX_COORDINATE;
}

} // namespace

NavPathPlanner::NavPathPlanner(const NavMesh& mesh) : _mesh(mesh), _filter(std::make_unique<dtQueryFilter>()) {
    _query = dtAllocNavMeshQuery();
    // On failure _query stays null, which Begin tests: planning never starts, and Step reports a
    // finished, empty plan.
    if (!_query || dtStatusFailed(_query->init(&NavMeshRaw::Mesh(mesh), NavMeshRaw::QUERY_NODES))) {
        Log::Error("NavPathPlanner: out of memory for a navigation query; its plans stay empty");
        dtFreeNavMeshQuery(_query);
        _query = nullptr;
    }
}

NavPathPlanner::~NavPathPlanner() {
    dtFreeNavMeshQuery(_query);
}

void NavPathPlanner::Begin(glm::vec3 from, glm::vec3 to, int areaMask) {
    // Cleared before any check, so each early return below leaves a finished plan with an empty
    // path, not the previous result.
    _planning = false;
    _result = {};
    if (!_query || !InWorld(from) || !InWorld(to)) {
        return;
    }
    NavMeshRaw::SetAreaMask(*_filter, areaMask);
    const glm::vec3 extents(NavMesh::SEARCH_EXTENT);
    const NavMeshRaw::Nearest start = NavMeshRaw::FindNearest(_mesh, from, extents, *_filter);
    const NavMeshRaw::Nearest end = NavMeshRaw::FindNearest(_mesh, to, extents, *_filter);
    if (start.ref == 0 || end.ref == 0) {
        return;
    }
    // Kept as members because Finish may run many frames later. Detour also holds on to the
    // filter's pointer during the search, so _filter must not change until the plan ends.
    _startRef = start.ref;
    _endRef = end.ref;
    _start = start.position;
    _end = end.position;
    const dtStatus status =
        _query->initSlicedFindPath(_startRef, _endRef, glm::value_ptr(_start), glm::value_ptr(_end), _filter.get());
    if (dtStatusFailed(status)) {
        return;
    }
    _planning = true;
    if (!dtStatusInProgress(status)) {
        Finish(); // both ends on one polygon
    }
}

bool NavPathPlanner::Step(int steps) {
    if (!_planning) {
        return true;
    }
    // At least one step is spent, since a count of 0 would make no progress and a caller looping
    // until true would never leave.
    const dtStatus status = _query->updateSlicedFindPath(steps < 1 ? 1 : steps, nullptr);
    if (dtStatusInProgress(status)) {
        return false;
    }
    // A failed search ends here as well; Straighten then returns an empty path.
    Finish();
    return true;
}

void NavPathPlanner::Finish() {
    _planning = false;
    dtPolyRef polys[NavMeshRaw::PATH_POLYS];
    int polyCount = 0;
    // A corridor of more than PATH_POLYS polygons is cut at its far end. Its last polygon is then
    // not _endRef, so the path counts as partial.
    const dtStatus found = _query->finalizeSlicedFindPath(polys, &polyCount, NavMeshRaw::PATH_POLYS);
    const NavMeshRaw::Nearest start{_startRef, _start, 0.0f};
    const NavMeshRaw::Nearest end{_endRef, _end, 0.0f};
    _result = NavMeshRaw::Straighten(*_query, start, end, polys, polyCount, found);
}

} // namespace engine
