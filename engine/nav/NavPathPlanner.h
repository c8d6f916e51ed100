#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/nav/NavMesh.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Plans one path over a mesh a slice of search steps at a time, so that a long search spreads over
// several frames instead of stalling one. A finished plan is the path NavMesh::CalculatePath gives
// for the same ends (on the mesh as it was while planning). The mesh must outlive the planner.
class NavPathPlanner {
public:
    explicit NavPathPlanner(const NavMesh& mesh);
    ~NavPathPlanner();
    NavPathPlanner(const NavPathPlanner&) = delete;
    NavPathPlanner& operator=(const NavPathPlanner&) = delete;

    const NavMesh& mesh() const { return _mesh; }

    // Starts planning from `from` to `to` over the areas of the mask, dropping a plan under way.
    // Ends with no mesh within NavMesh::SEARCH_EXTENT finish the plan at once with an empty path.
    void Begin(glm::vec3 from, glm::vec3 to, int areaMask);
    // Spends up to `steps` search steps on the plan under way [Limits: 1 <= steps]. True once the
    // plan has finished, now or before: result() holds it.
    bool Step(int steps);
    bool planning() const { return _planning; }
    // The last finished plan; an empty path before the first.
    const NavMesh::NavPath& result() const { return _result; }

private:
    void Finish();

    const NavMesh& _mesh;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    bool _planning = false;
    unsigned int _startRef = 0;
    unsigned int _endRef = 0;
    glm::vec3 _start{0.0f};
    glm::vec3 _end{0.0f};
    NavMesh::NavPath _result;
};

} // namespace engine
