#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

struct dtCrowdAgent;

namespace engine {

class NavWorld;

// Walks its object over the navigation mesh of the current NavWorld. When enabled it joins that
// world's crowd at the mesh point nearest its object (moving the object there); when disabled or
// destroyed it leaves, and its path with it. Fields may change at any time; the crowd picks the
// changes up on the next frame.
//
// The world owns the position: each frame it writes the agent's position to the object. An object
// moved by someone else between frames (or by its parent) is taken as a warp to the mesh point
// nearest its new place, except that the agent keeps its destination and re-plans from there; with
// no mesh within NavMesh::SEARCH_EXTENT of the new place, the object goes back to the agent.
class NavAgent : public Component {
public:
    // Top speed, metres per second.
    float speed = 3.5f;
    // Metres per second squared, speeding up and braking alike.
    float acceleration = 8.0f;
    // Degrees per second the object turns to face its velocity.
    float angularSpeed = 120.0f;
    // Brakes to a stop once the path left is this short.
    float stoppingDistance = 0.0f;
    // The body other agents steer round; the mesh itself is built for NavBuildSettings' agent.
    float radius = 0.5f;
    float height = 2.0f;
    bool updateRotation = true;
    // Areas it may walk on, as in NavMesh queries.
    int areaMask = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Heads for the mesh point nearest `target` (the nearest reachable one when it cannot be
    // reached), and gets there also on the mesh's edge or in its corners. False, with nothing changed, when the agent
    // is off the mesh or no mesh lies within NavMesh::SEARCH_EXTENT of the target. The path is planned during the
    // coming frames.
    bool SetDestination(glm::vec3 target);
    // The destination's point on the mesh; the agent's position when it has none.
    glm::vec3 destination() const;
    // The path length from the agent to the end of its path; while a path is being planned, the
    // straight distance to the destination; 0 without a destination.
    float remainingDistance() const;
    // A destination is being followed or planned for.
    bool hasPath() const;
    bool pathPending() const;
    // Stops in place (velocity zero at once) keeping the path, or goes on.
    void SetStopped(bool stopped);
    bool isStopped() const { return _stopped; }
    void ResetPath();
    // Moves the agent and its object to the mesh point nearest `position` and drops its path. False,
    // with nothing changed, when no mesh lies within NavMesh::SEARCH_EXTENT or there is no world.
    bool Warp(glm::vec3 position);
    glm::vec3 velocity() const;
    bool isOnNavMesh() const;
    // Lets the agent walk on over the polygons of volume `index` while that volume is blocked, until
    // it stands on a polygon outside them (the one who shut a door goes on through it). Meanwhile its
    // paths may cross any blocked volume; it plans its path again when the pass ends. -1 ends a pass.
    // Ignored off the mesh or for a volume the mesh does not have.
    void PassBlockedVolume(int index);
    // The volume it may pass while blocked, or -1.
    int passingVolume() const { return _passVolume; }

private:
    // How far a followed destination may move and still just slide the path's end.
    static constexpr float SLIDE_DISTANCE = 1.5f;
    // Within this many radii of the end of its path, in straight sight of it, the agent walks
    // straight there without the crowd's avoidance (see the .cpp).
    static constexpr float FINAL_APPROACH = 2.0f;

    friend class NavWorld;

    // What was last given to the crowd, to skip unchanged updates.
    struct Applied {
        float radius, height, maxSpeed, maxAcceleration;
        int areaMask;
        bool avoidance;
        bool passBlocked;
        bool operator==(const Applied&) const = default;
    };

    bool inCrowd() const { return _world != nullptr; }
    dtCrowdAgent& crowdAgent() const;
    void Leave();
    // Each frame, before the crowd moves: notice outside moves and changed fields; re-plan when a
    // pass through a blocked volume has ended.
    void BeforeStep();
    // Plans the path to the destination again; false when it follows none.
    bool Replan();
    // After it moved: write the position and heading.
    void AfterStep(float deltaTime);
    // The crowd parameters the fields ask for now.
    Applied Wanted() const;
    void ApplyParams();
    // Follows an outside move of the object.
    void Relocate(glm::vec3 position);
    // Puts the crowd agent at a mesh point, at rest, with an empty path.
    void Place(unsigned int ref, glm::vec3 position);
    void WritePosition(glm::vec3 position);
    void ForgetPathCache() const;
    float PathLeft() const;
    float TailFrom(glm::vec3 corner) const;

    NavWorld* _world = nullptr;
    int _crowdIndex = -1;
    int _listIndex = -1;
    Applied _applied{};
    int _filterIndex = 0;
    bool _stopped = false;
    int _passVolume = -1;
    // Waiting in the world's queue to plan again after a volume changed.
    bool _replanQueued = false;
    bool _hasDestination = false;
    glm::vec3 _destination{0.0f};
    glm::vec3 _written{0.0f};
    // The cosine of half this frame's largest turn, for the turn rate and frame time it was made for.
    float _turnHalfStep = -1.0f;
    float _turnCosHalfStep = 1.0f;

    // remainingDistance: the answer of crowd step _cacheStep, and the full corner list of the
    // current path with the length from each corner to its end.
    mutable long _cacheStep = -1;
    mutable float _cacheValue = 0.0f;
    mutable std::vector<glm::vec3> _tailCorners;
    mutable std::vector<float> _tailLengths;
    mutable std::size_t _tailMatch = 0;
};

} // namespace engine
