// The crowd behind the agents. One LateStep: each agent notices outside moves and changed fields,
// paths re-plan if a volume opened or closed since the last step, the crowd moves everyone, and
// each agent writes its new position to its object.
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshRaw.h"

namespace engine {

// If Detour fails, the world still exists but with a null _crowd: Add refuses every agent and
// LateStep does nothing but empty the snap answers.
NavWorld::NavWorld(NavMesh& mesh, int maxAgents) : _mesh(mesh), _maxAgents(std::max(1, maxAgents)) {
    assert(maxAgents >= 1 && "NavWorld: maxAgents must be at least 1");
    _crowd = dtAllocCrowd();
    if (!_crowd || !NavMeshRaw::InitCrowd(*_crowd, mesh, _maxAgents)) {
        Log::Error("NavWorld: Detour could not set up a crowd of " + std::to_string(_maxAgents) + " agents");
        dtFreeCrowd(_crowd);
        _crowd = nullptr;
    }
    // Records what InitCrowd already gave filter 0, all areas with blocked polygons shut, so that
    // FilterIndex can match it instead of spending another slot.
    _filterMasks[0] = -1;
    _filterCount = 1;
    _seenBlockedVersion = NavMeshRaw::BlockedVersion(mesh);
    // Add refuses agents beyond _maxAgents, so the list never reallocates.
    _agents.reserve(static_cast<std::size_t>(_maxAgents));
    _current = this;
}

NavWorld::~NavWorld() {
    // Agents can outlive the world. Clearing their links keeps them from reaching into a crowd
    // that is about to be freed.
    for (NavAgent* agent : _agents) {
        agent->_world = nullptr;
        agent->_crowdIndex = -1;
        agent->_listIndex = -1;
        agent->_replanQueued = false;
    }
    dtFreeCrowd(_crowd);
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    // A world created later may have taken over as current; it keeps that place.
    if (_current == this) {
        _current = nullptr;
    }
}

// Agents with the same mask and passBlocked share one crowd filter, and a slot once taken is never
// given back. For example, the first agent with mask 1 gets filter 1, a second one like it gets 1
// again, and one with mask 1 that passes blocked polygons gets 2. Needs a crowd, which Add checks
// first.
int NavWorld::FilterIndex(int areaMask, bool passBlocked) {
    for (int i = 0; i < _filterCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (_filterMasks[k] == areaMask && _filterPassBlocked[k] == passBlocked) {
            return i;
        }
    }
    if (_filterCount == static_cast<int>(_filterMasks.size())) {
        Log::Warning("NavWorld: more than 16 area masks in use; area mask " + std::to_string(areaMask) +
                     " walks all areas");
        // Filter 0 also shuts blocked polygons, so an agent that asked to pass them cannot do so
        // here.
        return 0;
    }
    const int i = _filterCount++;
    _filterMasks[static_cast<std::size_t>(i)] = areaMask;
    _filterPassBlocked[static_cast<std::size_t>(i)] = passBlocked;
    NavMeshRaw::SetAreaMask(*_crowd->getEditableFilter(i), areaMask, passBlocked);
    return i;
}

// Remembers recent answers in a ring, so repeated requests for one point within a frame cost a
// single search. Points are compared exactly: a slightly different one searches anew rather than
// borrowing a neighbour's answer. The version in the key retires answers found before a volume
// opened or closed.
NavWorld::Snapped NavWorld::Snap(glm::vec3 point, int filterIndex) const {
    const int version = NavMeshRaw::BlockedVersion(_mesh);
    for (std::size_t i = 0; i < _snapAnswerCount; ++i) {
        const SnapAnswer& kept = _snapAnswers[i];
        if (kept.point == point && kept.filterIndex == filterIndex && kept.blockedVersion == version) {
            return kept.answer;
        }
    }
    const NavMeshRaw::Nearest nearest =
        NavMeshRaw::FindNearest(_mesh, point, glm::vec3(NavMesh::SEARCH_EXTENT), *_crowd->getFilter(filterIndex));
    const Snapped answer{nearest.ref, nearest.position};
    _snapAnswers[_snapAnswerNext] = {point, filterIndex, version, answer};
    _snapAnswerNext = (_snapAnswerNext + 1) % SNAP_ANSWERS;
    // Grows until the ring is full, then stays there. With a ring of 4, the writes leave the next
    // slot at 1, 2, 3, 0 and the count at 1, 2, 3, 4; a fifth write moves the next slot to 1, but
    // the maximum keeps 4.
    _snapAnswerCount = std::max(_snapAnswerCount, _snapAnswerNext == 0 ? SNAP_ANSWERS : _snapAnswerNext);
    return answer;
}

bool NavWorld::Add(NavAgent& agent, glm::vec3 position) {
    if (!_crowd) {
        return false;
    }
    if (agentCount() >= _maxAgents) {
        Log::Warning("NavWorld: the crowd is full (" + std::to_string(_maxAgents) + " agents); " + agent.DisplayName() +
                     " stays off the mesh");
        return false;
    }
    const NavAgent::Applied wanted = agent.Wanted();
    const int filterIndex = FilterIndex(wanted.areaMask, wanted.passBlocked);
    const Snapped nearest = Snap(position, filterIndex);
    if (nearest.ref == 0) {
        Log::Warning(agent.DisplayName() + " is not near the navigation mesh and stays off it");
        return false;
    }
    const dtCrowdAgentParams params = NavMeshRaw::AgentParams(wanted.radius, wanted.height, wanted.maxSpeed,
                                                              wanted.maxAcceleration, filterIndex, wanted.avoidance);
    const int index = _crowd->addAgent(glm::value_ptr(nearest.position), &params);
    // Detour returns -1 when it has no free agent slot. The agent's own fields are still untouched
    // at this point, so it simply stays outside the world.
    if (index < 0) {
        return false;
    }
    agent._world = this;
    agent._crowdIndex = index;
    // Taken before the push_back below, so it is the very slot the agent is about to fill.
    agent._listIndex = agentCount();
    agent._applied = wanted;
    agent._filterIndex = filterIndex;
    _agents.push_back(&agent);
    // addAgent snaps again with its own smaller box; the object goes where the crowd put it.
    const float* placed = _crowd->getAgent(index)->npos;
    agent.WritePosition({placed[0], placed[1], placed[2]});
    return true;
}

void NavWorld::Remove(NavAgent& agent) {
    assert(agent._world == this && "NavWorld::Remove: the agent is not in this world");
    _crowd->removeAgent(agent._crowdIndex);
    if (!_replans.empty()) {
        std::erase(_replans, &agent); // also when it was passed over
    }
    agent._replanQueued = false;
    const auto slot = static_cast<std::size_t>(agent._listIndex);
    // Fills the gap with the last agent, so removal takes constant time but changes the list's
    // order. Removing slot 1 of 4 moves the agent at 3 to 1 and sets its _listIndex to 1. When the
    // agent is itself the last, this assigns it to itself, which is why its own indices are reset
    // only afterwards.
    _agents[slot] = _agents.back();
    _agents[slot]->_listIndex = agent._listIndex;
    _agents.pop_back();
    agent._world = nullptr;
    agent._crowdIndex = -1;
    agent._listIndex = -1;
}

void NavWorld::LateStep(float deltaTime) {
    _snapAnswerCount = 0; // the mesh may change between frames in ways no version tells
    _snapAnswerNext = 0;
    if (!_crowd || deltaTime <= 0.0f) {
        return;
    }
    const int version = NavMeshRaw::BlockedVersion(_mesh);
    if (version != _seenBlockedVersion) {
        for (NavAgent* agent : _agents) {
            // The flag keeps an agent from being queued twice; one already waiting keeps its place
            // in the queue.
            if (!agent->_replanQueued) {
                agent->_replanQueued = true;
                _replans.push_back(agent);
            }
        }
    }
    _seenBlockedVersion = version;
    for (NavAgent* agent : _agents) {
        agent->BeforeStep();
    }
    // A whole crowd planning at once would stall this one frame.
    for (int served = 0; served < REPLANS_PER_STEP && !_replans.empty();) {
        NavAgent* agent = _replans.front();
        _replans.pop_front();
        // An entry whose flag was cleared while it waited is dropped without replanning.
        if (agent->_replanQueued) {
            agent->_replanQueued = false;
            served += agent->Replan() ? 1 : 0;
        }
    }
    // Runs after the replans so that new paths already steer this step, and before AfterStep,
    // which needs the positions it produces.
    _crowd->update(deltaTime, nullptr);
    ++_step;
    for (NavAgent* agent : _agents) {
        agent->AfterStep(deltaTime);
    }
}

} // namespace engine
