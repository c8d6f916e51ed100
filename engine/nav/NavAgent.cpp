// A component over one DetourCrowd agent.
//
// Stopping (SetStopped, or being within stoppingDistance) gives the crowd a top speed of 0: the
// path stays, the agent brakes, and others still push it aside.
//
// The crowd's avoidance takes the mesh's boundary edges for walls the agent's body must keep off,
// though the mesh is already shrunk by the built-for agent's radius: near an edge it brakes the
// agent to a halt 0.2 to 0.5 m short of a destination on the edge or in a corner, which is where
// the nearest point to anything off the mesh lies. So for the last FINAL_APPROACH radii, with the
// end in straight sight, the agent walks without avoidance; separation still keeps it off others,
// and the corridor keeps it on the mesh.
//
// remainingDistance is asked for every frame by many agents, so it is cheap in the usual cases:
// the crowd already holds the next few corners of each path, and when they include the end the
// answer is their sum. Otherwise the rest of the path comes from a cached list of all its corners
// with the length from each to the end, found by the crowd's last corner; only when that corner is
// not on the cached path (a new path, a new target, a shortcut) is the whole path straightened again.
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>
#include <glm/ext/scalar_constants.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshRaw.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

// An object further than this from where the world last put it was moved by someone else.
constexpr float MOVED_SQUARED = 1e-3f * 1e-3f;
// Corners of one path compare equal within this (they are the same mesh vertices).
constexpr float SAME_CORNER_SQUARED = 1e-4f * 1e-4f;
constexpr int MAX_TAIL_CORNERS = 256;

glm::vec3 Vec(const float* v) {
    return {v[0], v[1], v[2]};
}

bool Pending(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Has a path, or one on the way.
bool Following(const dtCrowdAgent& a) {
    return a.targetState == DT_CROWDAGENT_TARGET_VALID || Pending(a);
}

} // namespace

dtCrowdAgent& NavAgent::crowdAgent() const {
    return *_world->_crowd->getEditableAgent(_crowdIndex);
}

void NavAgent::OnEnable() {
    NavWorld* world = NavWorld::Current();
    if (!world) {
        Log::Warning(DisplayName() + ": there is no navigation world; the agent stays off the mesh");
        return;
    }
    world->Add(*this, transform().position());
}

void NavAgent::OnDisable() {
    Leave();
}

void NavAgent::OnDestroy() {
    Leave();
}

void NavAgent::Leave() {
    if (_world) {
        _world->Remove(*this);
    }
    _hasDestination = false;
    _passVolume = -1;
    ForgetPathCache();
}

NavAgent::Applied NavAgent::Wanted() const {
    bool arrived = false;
    bool finalApproach = false;
    const float bodyRadius = std::max(0.01f, radius);
    if (_hasDestination && inCrowd() && crowdAgent().targetState == DT_CROWDAGENT_TARGET_VALID) {
        arrived = stoppingDistance > 0.0f && remainingDistance() <= stoppingDistance;
        const dtCrowdAgent& a = crowdAgent();
        finalApproach = a.ncorners > 0 && (a.cornerFlags[0] & DT_STRAIGHTPATH_END) &&
                        dtVdist2D(a.npos, a.cornerVerts) < FINAL_APPROACH * bodyRadius;
    }
    const float top = (_stopped || arrived) ? 0.0f : std::max(0.0f, speed);
    return {bodyRadius,     std::max(0.01f, height), top, std::max(0.0f, acceleration), areaMask,
            !finalApproach, _passVolume >= 0};
}

void NavAgent::ApplyParams() {
    const Applied wanted = Wanted();
    if (wanted == _applied) {
        return;
    }
    if (wanted.areaMask != _applied.areaMask || wanted.passBlocked != _applied.passBlocked) {
        _filterIndex = _world->FilterIndex(wanted.areaMask, wanted.passBlocked);
    }
    const dtCrowdAgentParams params = NavMeshRaw::AgentParams(wanted.radius, wanted.height, wanted.maxSpeed,
                                                              wanted.maxAcceleration, _filterIndex, wanted.avoidance);
    _world->_crowd->updateAgentParameters(_crowdIndex, &params);
    _applied = wanted;
}

void NavAgent::BeforeStep() {
    const glm::vec3 now = transform().position();
    if (glm::dot(now - _written, now - _written) > MOVED_SQUARED) {
        Relocate(now);
    }
    bool replan = false;
    if (_passVolume >= 0 && !NavMeshRaw::InVolume(_world->mesh(), _passVolume, crowdAgent().corridor.getFirstPoly())) {
        _passVolume = -1; // through: from here on the blocked volumes stop it again
        replan = true;
    }
    ApplyParams();
    if (replan) {
        Replan();
    }
}

bool NavAgent::Replan() {
    if (!_hasDestination) {
        return false;
    }
    dtCrowdAgent& a = crowdAgent();
    if (!Following(a)) {
        return false;
    }
    _world->_crowd->requestMoveTarget(_crowdIndex, a.targetRef, a.targetPos);
    ForgetPathCache();
    return true;
}

void NavAgent::AfterStep(float deltaTime) {
    const dtCrowdAgent& a = crowdAgent();
    WritePosition(Vec(a.npos));
    const float vx = a.vel[0];
    const float vz = a.vel[2];
    if (!updateRotation || vx * vx + vz * vz < 1e-4f) {
        return;
    }
    // Yaw only. Heading (x, z) is a turn by atan2(x, z) about +y (+z is forward); its half-angle
    // quaternion follows from the direction's cosine, with no trigonometry in the common case.
    const float c = vz / std::sqrt(vx * vx + vz * vz);
    const glm::quat target(std::sqrt(std::max(0.0f, 0.5f * (1.0f + c))), 0.0f,
                           std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - c))), vx), 0.0f);
    const glm::quat current = transform().rotation();
    const float cosHalf = std::abs(glm::dot(current, target));
    if (cosHalf >= 1.0f - 1e-6f) {
        return; // facing it already
    }
    const float halfStep = 0.5f * glm::radians(std::max(0.0f, angularSpeed)) * deltaTime;
    if (halfStep != _turnHalfStep) {
        _turnHalfStep = halfStep;
        _turnCosHalfStep = halfStep >= glm::pi<float>() ? -1.0f : std::cos(halfStep);
    }
    if (cosHalf >= _turnCosHalfStep) {
        transform().SetRotation(target); // within this frame's turn, as walking mostly is
        return;
    }
    transform().SetRotation(glm::slerp(current, target, halfStep / std::acos(cosHalf)));
}

void NavAgent::Relocate(glm::vec3 position) {
    const NavWorld::Snapped nearest = _world->Snap(position, _filterIndex);
    if (nearest.ref == 0) {
        WritePosition(Vec(crowdAgent().npos)); // nowhere on the mesh to follow it to
        return;
    }
    dtCrowdAgent& a = crowdAgent();
    const dtPolyRef targetRef = a.targetRef;
    const glm::vec3 targetPos = Vec(a.targetPos);
    const bool following = _hasDestination && Following(a);
    Place(nearest.ref, nearest.position);
    if (following) {
        _world->_crowd->requestMoveTarget(_crowdIndex, targetRef, glm::value_ptr(targetPos));
    } else {
        _world->_crowd->resetMoveTarget(_crowdIndex);
    }
    WritePosition(nearest.position);
}

void NavAgent::Place(unsigned int ref, glm::vec3 position) {
    // What dtCrowd::addAgent does to a fresh agent, minus the slot and parameters.
    dtCrowdAgent& a = crowdAgent();
    a.corridor.reset(ref, glm::value_ptr(position));
    a.boundary.reset();
    a.partial = false;
    a.topologyOptTime = 0.0f;
    a.targetReplanTime = 0.0f;
    a.nneis = 0;
    a.ncorners = 0;
    a.desiredSpeed = 0.0f;
    dtVset(a.dvel, 0, 0, 0);
    dtVset(a.nvel, 0, 0, 0);
    dtVset(a.vel, 0, 0, 0);
    dtVcopy(a.npos, glm::value_ptr(position));
    a.state = DT_CROWDAGENT_STATE_WALKING;
    ForgetPathCache();
}

void NavAgent::WritePosition(glm::vec3 position) {
    transform().SetPosition(position);
    _written = position;
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!inCrowd()) {
        return false;
    }
    ApplyParams(); // the area mask may have changed since the last frame
    const NavWorld::Snapped nearest = _world->Snap(target, _filterIndex);
    if (nearest.ref == 0) {
        return false;
    }
    dtCrowdAgent& a = crowdAgent();
    if (_hasDestination && Following(a)) {
        if (nearest.position == _destination) {
            return true; // asked again for the same point, as chase code does every frame
        }
        // A target that moved a little (a chased runner) slides the end of the path along the surface
        // instead of planning anew; when something is in the way, the path is planned.
        if (a.targetState == DT_CROWDAGENT_TARGET_VALID &&
            (nearest.ref == a.targetRef || glm::distance(nearest.position, _destination) < SLIDE_DISTANCE) &&
            a.corridor.moveTargetPosition(glm::value_ptr(nearest.position), &NavMeshRaw::Query(_world->mesh()),
                                          _world->_crowd->getFilter(_filterIndex)) &&
            glm::distance(Vec(a.corridor.getTarget()), nearest.position) < 1e-3f) {
            dtVcopy(a.targetPos, a.corridor.getTarget());
            a.targetRef = a.corridor.getLastPoly();
            _destination = nearest.position;
            ForgetPathCache();
            return true;
        }
    }
    if (!_world->_crowd->requestMoveTarget(_crowdIndex, nearest.ref, glm::value_ptr(nearest.position))) {
        return false;
    }
    _replanQueued = false; // planned anew already
    _hasDestination = true;
    _destination = nearest.position;
    ForgetPathCache();
    return true;
}

void NavAgent::PassBlockedVolume(int index) {
    if (index < 0 || !inCrowd()) {
        _passVolume = -1;
        return;
    }
    if (index >= _world->mesh().volumeCount()) {
        Log::Warning(DisplayName() + ": the navigation mesh has no volume " + std::to_string(index) + " to pass");
        return;
    }
    _passVolume = index;
    ApplyParams();
}

glm::vec3 NavAgent::destination() const {
    if (_hasDestination) {
        return _destination;
    }
    return inCrowd() ? Vec(crowdAgent().npos) : transform().position();
}

bool NavAgent::hasPath() const {
    return inCrowd() && _hasDestination && Following(crowdAgent());
}

bool NavAgent::pathPending() const {
    return inCrowd() && _hasDestination && Pending(crowdAgent());
}

float NavAgent::remainingDistance() const {
    if (!inCrowd() || !_hasDestination) {
        return 0.0f;
    }
    const dtCrowdAgent& a = crowdAgent();
    if (Pending(a)) {
        return glm::distance(Vec(a.npos), _destination);
    }
    if (a.targetState != DT_CROWDAGENT_TARGET_VALID) {
        return 0.0f;
    }
    if (_cacheStep != _world->_step) {
        _cacheValue = PathLeft();
        _cacheStep = _world->_step;
    }
    return _cacheValue;
}

void NavAgent::ForgetPathCache() const {
    _cacheStep = -1;
    _tailCorners.clear();
    _tailLengths.clear();
    _tailMatch = 0;
}

float NavAgent::PathLeft() const {
    const dtCrowdAgent& a = crowdAgent();
    glm::vec3 at = Vec(a.npos);
    if (a.ncorners == 0) {
        return glm::distance(at, Vec(a.corridor.getTarget()));
    }
    float sum = 0.0f;
    for (int i = 0; i < a.ncorners; ++i) {
        const glm::vec3 corner = Vec(&a.cornerVerts[i * 3]);
        sum += glm::distance(at, corner);
        at = corner;
    }
    if (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) {
        return sum;
    }
    const float tail = TailFrom(at);
    return tail >= 0.0f ? sum + tail : _tailLengths.front();
}

float NavAgent::TailFrom(glm::vec3 corner) const {
    const dtCrowdAgent& a = crowdAgent();
    const glm::vec3 target = Vec(a.corridor.getTarget());
    auto find = [&]() -> float {
        for (std::size_t k = _tailMatch; k < _tailCorners.size(); ++k) {
            const glm::vec3 d = _tailCorners[k] - corner;
            if (glm::dot(d, d) < SAME_CORNER_SQUARED) {
                _tailMatch = k;
                return _tailLengths[k];
            }
        }
        return -1.0f;
    };
    if (!_tailCorners.empty()) {
        const glm::vec3 d = _tailCorners.back() - target;
        if (glm::dot(d, d) < SAME_CORNER_SQUARED) {
            if (const float tail = find(); tail >= 0.0f) {
                return tail;
            }
        }
    }
    // Straighten the whole corridor from the agent.
    float corners[MAX_TAIL_CORNERS * 3];
    int count = 0;
    NavMeshRaw::Query(_world->mesh())
        .findStraightPath(a.npos, a.corridor.getTarget(), a.corridor.getPath(), a.corridor.getPathCount(), corners,
                          nullptr, nullptr, &count, MAX_TAIL_CORNERS);
    _tailCorners.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        _tailCorners[static_cast<std::size_t>(i)] = Vec(&corners[i * 3]);
    }
    if (count == 0 || glm::dot(_tailCorners.back() - target, _tailCorners.back() - target) >= SAME_CORNER_SQUARED) {
        _tailCorners.push_back(target); // a path longer than the buffer: the last stretch as the crow flies
    }
    _tailLengths.assign(_tailCorners.size(), 0.0f);
    for (std::size_t k = _tailCorners.size() - 1; k-- > 0;) {
        _tailLengths[k] = _tailLengths[k + 1] + glm::distance(_tailCorners[k], _tailCorners[k + 1]);
    }
    _tailMatch = 0;
    return find();
}

void NavAgent::SetStopped(bool stopped) {
    if (_stopped == stopped) {
        return;
    }
    _stopped = stopped;
    if (!inCrowd()) {
        return;
    }
    ApplyParams();
    if (stopped) {
        dtCrowdAgent& a = crowdAgent();
        dtVset(a.dvel, 0, 0, 0);
        dtVset(a.nvel, 0, 0, 0);
        dtVset(a.vel, 0, 0, 0);
    }
}

void NavAgent::ResetPath() {
    if (inCrowd()) {
        _world->_crowd->resetMoveTarget(_crowdIndex);
    }
    _hasDestination = false;
    ForgetPathCache();
}

bool NavAgent::Warp(glm::vec3 position) {
    if (!inCrowd()) {
        NavWorld* world = NavWorld::Current();
        if (!world || !isActiveAndEnabled() || !world->Add(*this, position)) {
            return false;
        }
        _hasDestination = false;
        ForgetPathCache();
        return true;
    }
    const NavWorld::Snapped nearest = _world->Snap(position, _filterIndex);
    if (nearest.ref == 0) {
        return false;
    }
    Place(nearest.ref, nearest.position);
    _world->_crowd->resetMoveTarget(_crowdIndex);
    _hasDestination = false;
    WritePosition(nearest.position);
    return true;
}

glm::vec3 NavAgent::velocity() const {
    return inCrowd() ? Vec(crowdAgent().vel) : glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const {
    return inCrowd() && crowdAgent().state != DT_CROWDAGENT_STATE_INVALID;
}

} // namespace engine
