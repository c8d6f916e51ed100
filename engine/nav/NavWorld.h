#pragma once

#include <array>
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

class dtCrowd;

namespace engine {

class NavAgent;
class NavMesh;

// Moves the navigation agents on one mesh as a crowd. Add it to the engine with AddSystem: each
// frame's LateStep (phase 5) plans their paths, steers them round each other and writes their
// positions (and headings) to their objects. The most recently made world is the current one,
// which enabled agents join. Destroying a world takes its agents off the mesh and removes it from
// the engine.
class NavWorld : public FrameSystem {
public:
    // Detour walks every slot of the crowd each update, so a crowd is made no larger than its users
    // need: this is room for the shipped counts, a benchmark's 200 and the debug panel's extras.
    static constexpr int DEFAULT_MAX_AGENTS = 512;

    // The mesh must outlive the world. [Limits: 1 <= maxAgents]
    explicit NavWorld(NavMesh& mesh, int maxAgents = DEFAULT_MAX_AGENTS);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // The most recently made world while it lives, else nullptr.
    static NavWorld* Current() { return _current; }

    NavMesh& mesh() { return _mesh; }
    // Tells worlds apart over a run, also one made where an earlier one stood in memory.
    long serial() const { return _serial; }
    int agentCount() const { return static_cast<int>(_agents.size()); }
    int maxAgents() const { return _maxAgents; }

    // Advances every agent by deltaTime scaled seconds; nothing moves at 0.
    void LateStep(float deltaTime) override;

    // When a volume opens or closes, the agents following a path plan it again, this many a step
    // in the order the world holds them (the order they joined, while none has left); the crowd
    // itself re-plans at once an agent whose next stretch of path was shut.
    static constexpr int REPLANS_PER_STEP = 4;

private:
    friend class NavAgent;

    // Places the agent at the mesh point nearest `position`. False (with a warning) when there is
    // none within NavMesh::SEARCH_EXTENT or the crowd is full.
    bool Add(NavAgent& agent, glm::vec3 position);
    void Remove(NavAgent& agent);
    // The crowd filter for an area mask, letting blocked polygons through or not; the 16 Detour
    // allows are handed out first come.
    int FilterIndex(int areaMask, bool passBlocked = false);
    struct Snapped {
        unsigned int ref; // 0 when there is none
        glm::vec3 position;
    };
    // The mesh point nearest `point` within NavMesh::SEARCH_EXTENT that the filter lets through.
    // Answers of the current frame are kept for the same point, filter and blocked volumes: a
    // pack of nextbots chasing one runner asks for the runner's point once each.
    Snapped Snap(glm::vec3 point, int filterIndex) const;

    static inline NavWorld* _current = nullptr;
    static inline long _lastSerial = 0;

    NavMesh& _mesh;
    dtCrowd* _crowd = nullptr;
    int _maxAgents;
    long _serial = ++_lastSerial;
    std::vector<NavAgent*> _agents;
    // Agents to plan again since a volume opened or closed; an entry whose agent asked for a new
    // path meanwhile is passed over.
    std::deque<NavAgent*> _replans;
    std::array<int, 16> _filterMasks{};
    std::array<bool, 16> _filterPassBlocked{};
    int _filterCount = 0;
    int _seenBlockedVersion = 0;
    // Crowd updates so far; agents cache per-frame answers against it.
    long _step = 0;
    struct SnapAnswer {
        glm::vec3 point;
        int filterIndex;
        int blockedVersion;
        Snapped answer;
    };
    static constexpr std::size_t SNAP_ANSWERS = 4;
    mutable std::array<SnapAnswer, SNAP_ANSWERS> _snapAnswers{};
    mutable std::size_t _snapAnswerCount = 0;
    mutable std::size_t _snapAnswerNext = 0;
};

} // namespace engine
