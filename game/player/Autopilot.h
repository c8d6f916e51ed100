#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Joystick;
class NavPathPlanner;
class SceneObject;
class ScriptedInput;
} // namespace engine

class SC_FPSController;
class TutorialControl;
class ToggleButtonInputUI;

// Plays the player for headless runs and scenario tests with the touches a person would make:
// a thumb on the joystick, a finger dragged across the screen to turn, taps on the run button.
// It never moves the player directly. Collect heads for the nearest coin still lying in the level,
// then the next, until none is left. Whatever its mode, it reads an open tutorial's pages for a
// moment each and taps through them, as a player new to the game would.
class Autopilot : public engine::Component {
public:
    enum class Mode { Idle, Wander, Flee, GoTo, Collect };

    Mode mode = Mode::Idle;
    // Where GoTo heads; reached within `arriveDistance`.
    glm::vec3 goal{0.0f};
    float arriveDistance = 1.0f;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<ToggleButtonInputUI> runToggle;

    Autopilot();
    ~Autopilot() override;

    void Start() override;
    void Update() override;

    bool arrived() const { return _arrived; }
    // "idle", "wander", "flee" or "collect"; false for anything else.
    static bool ParseMode(std::string_view name, Mode& mode);

    // Real seconds spent on each tutorial page before tapping on.
    static constexpr float TUTORIAL_READ_SECONDS = 0.6f;
    // Search steps a frame spends on planning a route: a long route across a level is planned
    // over a few frames instead of stalling one.
    static constexpr int PLAN_STEPS_PER_FRAME = 64;

private:
    void ChooseDestination();
    // The nearest coin lying in the level, `avoid` only when it is the last one.
    engine::SceneObject* NearestCoin(const engine::SceneObject* avoid) const;
    // Starts planning the way to the destination, or goes on planning it; a finished plan
    // becomes the route.
    void PlanRoute(bool due);
    void FollowRoute(SC_FPSController& player);
    void Steer(SC_FPSController& player, glm::vec3 toward, float speed);
    void ReleaseAll();
    // True while the tutorial is open: the hands are off the controls and on its buttons.
    bool TapThroughTutorial();

    std::unique_ptr<engine::ScriptedInput> _input;
    int _stickFinger = -1;
    int _lookFinger = -1;
    glm::vec2 _lookAt{0.0f};
    bool _tapPending = false;
    int _tapFinger = -1;
    float _tapWait = 0.0f; // a tap lands a frame or two later: don't tap again before it has
    glm::vec3 _destination{0.0f};
    bool _hasDestination = false;
    std::vector<glm::vec3> _route;
    glm::vec3 _routeFor{0.0f}; // the destination the route leads to
    std::unique_ptr<engine::NavPathPlanner> _planner;
    long _plannerWorld = 0;
    bool _planPending = false;
    glm::vec3 _planFor{0.0f};
    std::size_t _corner = 0;
    float _repathIn = 0.0f;
    float _stuckFor = 0.0f;
    glm::vec3 _lastPosition{0.0f};
    bool _arrived = false;
    engine::Ref<TutorialControl> _tutorial;
    float _readFor = 0.0f;
    engine::Ref<engine::SceneObject> _coin;
};
