// Steering: the route comes from the navigation mesh; the autopilot turns the body towards the
// next corner with a look drag sized from the player's own look gain, and pushes the stick
// forward (with a little strafe to hold the line). Touches are fed through the same input
// system a window would use, so they reach the game one frame later, as a person's would.
#include "game/player/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathPlanner.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIRect.h"
#include "game/hud/TutorialControl.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/level/LevelInfo.h"
#include "game/player/SC_FPSController.h"
#include "game/state/FloatVariable.h"
#include "game/state/GameTags.h"

namespace {

constexpr float CORNER_REACHED = 0.8f;
constexpr float REPATH_SECONDS = 1.0f;
constexpr float STUCK_SECONDS = 2.5f;
constexpr float FLEE_NEAR = 30.0f; // a monster this close is worth running from

float WrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

engine::SceneObject* NearestMonster(const glm::vec3& from) {
    engine::SceneObject* best = nullptr;
    float bestDistance = FLEE_NEAR;
    for (engine::SceneObject* bot : engine::FindObjectsWithTag(GameTags::TAG_BOT)) {
        const float d = glm::distance(bot->transform().position(), from);
        if (d < bestDistance) {
            best = bot;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

Autopilot::Autopilot() : _input(std::make_unique<engine::ScriptedInput>()) {}
Autopilot::~Autopilot() = default;

bool Autopilot::ParseMode(std::string_view name, Mode& mode) {
    if (name == "idle") {
        mode = Mode::Idle;
    } else if (name == "wander") {
        mode = Mode::Wander;
    } else if (name == "flee") {
        mode = Mode::Flee;
    } else if (name == "collect") {
        mode = Mode::Collect;
    } else {
        return false;
    }
    return true;
}

void Autopilot::Start() {
    _lastPosition = transform().position();
    // Built with the level, before the autopilot joins; it only ever closes after this.
    _tutorial = engine::FindObjectOfType<TutorialControl>();
}

bool Autopilot::TapThroughTutorial() {
    const TutorialControl* tutorial = _tutorial.get();
    if (!tutorial || !tutorial->isOpen()) {
        _readFor = 0.0f;
        return false;
    }
    ReleaseAll();
    _readFor += engine::Time::unscaledDeltaTime(); // the round is frozen: read on the real clock
    const bool firstPage = tutorial->tut1a && tutorial->tut1a->activeInHierarchy();
    const engine::Button* button = firstPage ? tutorial->nextButton.get() : tutorial->okButton.get();
    if (_readFor >= TUTORIAL_READ_SECONDS && button && button->isActiveAndEnabled() && !_tapPending) {
        const engine::Rect r = button->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        _tapFinger = _input->Press(r.center());
        _tapPending = true;
        _readFor = 0.0f;
    }
    return true;
}

void Autopilot::ReleaseAll() {
    if (_stickFinger >= 0) {
        _input->Release(_stickFinger);
        _stickFinger = -1;
    }
    if (_lookFinger >= 0) {
        _input->Release(_lookFinger);
        _lookFinger = -1;
    }
}

void Autopilot::ChooseDestination() {
    _hasDestination = false;
    // The old route stays the way until the new one is planned.
    _repathIn = 0.0f; // plan the new way at once, or the thumb idles until the next plan
    const glm::vec3 here = transform().position();
    if (mode == Mode::GoTo) {
        _destination = goal;
        _hasDestination = true;
        return;
    }
    if (mode == Mode::Collect) {
        // Stuck on the way to a coin: try another one first.
        _coin = NearestCoin(_stuckFor > STUCK_SECONDS ? _coin.get() : nullptr);
        if (const engine::SceneObject* coin = _coin.get()) {
            _destination = coin->transform().position();
            _hasDestination = true;
        }
        return;
    }
    const LevelInfo* level = LevelInfo::instance.get();
    if (!level || !level->data) {
        return;
    }
    std::vector<glm::vec3> candidates = level->data->coinSpawnPoints;
    candidates.insert(candidates.end(), level->data->botSpawnPoints.begin(), level->data->botSpawnPoints.end());
    if (candidates.empty()) {
        return;
    }
    const engine::SceneObject* monster = mode == Mode::Flee ? NearestMonster(here) : nullptr;
    if (!monster) {
        // Wander: any marker that is not where we stand.
        for (int attempt = 0; attempt < 8; ++attempt) {
            _destination =
                candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
            if (Flat(_destination, here) > 8.0f) {
                break;
            }
        }
        _hasDestination = true;
        return;
    }
    // Flee: far from the monster, not past it, not too far to reach soon.
    const glm::vec3 threat = monster->transform().position();
    float bestScore = -1e9f;
    for (const glm::vec3& c : candidates) {
        const glm::vec3 away = c - here;
        const glm::vec3 toThreat = threat - here;
        const bool behindThreat = glm::dot(glm::vec2(away.x, away.z), glm::vec2(toThreat.x, toThreat.z)) > 0.0f &&
                                  Flat(c, threat) < Flat(c, here);
        const float score = Flat(c, threat) - 0.3f * Flat(c, here) - (behindThreat ? 100.0f : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            _destination = c;
        }
    }
    _hasDestination = true;
}

engine::SceneObject* Autopilot::NearestCoin(const engine::SceneObject* avoid) const {
    const glm::vec3 here = transform().position();
    engine::SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    const std::vector<engine::SceneObject*> coins = engine::FindObjectsWithTag(GameTags::TAG_COIN);
    for (engine::SceneObject* coin : coins) {
        if (coin == avoid && coins.size() > 1) {
            continue;
        }
        // A coin on another floor is further than it looks.
        const glm::vec3 p = coin->transform().position();
        const float d = Flat(p, here) + 3.0f * std::abs(p.y - here.y);
        if (!best || d < bestDistance) {
            best = coin;
            bestDistance = d;
        }
    }
    return best;
}

void Autopilot::Update() {
    if (_tapPending) {
        _input->Release(_tapFinger);
        _tapPending = false;
    }
    if (TapThroughTutorial()) {
        return;
    }
    SC_FPSController* player = SC_FPSController::instance.get();
    if (!player || player->IsDie() || mode == Mode::Idle) {
        ReleaseAll();
        return;
    }
    const glm::vec3 here = transform().position();
    const float dt = engine::Time::deltaTime();

    _repathIn -= dt;
    _tapWait -= dt;
    if (mode == Mode::GoTo && Flat(here, goal) <= arriveDistance) {
        _arrived = true;
        ReleaseAll();
        return;
    }
    if (mode == Mode::Collect && (!_coin || !_coin->activeInHierarchy())) {
        _hasDestination = false; // picked up: on to the next
    }
    if (!_hasDestination || (mode != Mode::GoTo && mode != Mode::Collect && Flat(here, _destination) < 2.0f)) {
        ChooseDestination();
        if (!_hasDestination) {
            ReleaseAll(); // nothing left to go to
            return;
        }
    }
    if (mode == Mode::Flee && _repathIn <= 0.0f) {
        ChooseDestination(); // the monster moves: think again
    }
    // A wanderer's goal stays put, so its route only needs planning when the goal changes (being
    // stuck picks a new one); a runner and a walker to a goal look again every so often.
    PlanRoute(_route.empty() || _routeFor != _destination || (_repathIn <= 0.0f && mode != Mode::Wander));

    // Stuck against something: pick elsewhere.
    if (glm::distance(here, _lastPosition) < 0.02f) {
        _stuckFor += dt;
        if (_stuckFor > STUCK_SECONDS && mode != Mode::GoTo) {
            ChooseDestination();
            _stuckFor = 0.0f;
            _repathIn = 0.0f;
        }
    } else {
        _stuckFor = 0.0f;
    }
    _lastPosition = here;

    // Run when a monster is near and there is stamina to spend.
    if ((mode == Mode::Flee || mode == Mode::Collect) && _tapWait <= 0.0f && runToggle && !runToggle->isOn &&
        player->staminaSO && player->staminaSO->value > 40.0f && NearestMonster(here)) {
        const engine::Rect r = runToggle->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
        _tapFinger = _input->Press(r.center());
        _tapPending = true;
        _tapWait = 0.5f;
    }
    FollowRoute(*player);
}

void Autopilot::PlanRoute(bool due) {
    engine::NavWorld* nav = engine::NavWorld::Current();
    if (!nav || nav->serial() != _plannerWorld) {
        _planner.reset(); // its mesh went with its world
        _planPending = false;
    }
    const bool underWay = _planPending && _planFor == _destination;
    if (due && !underWay && nav && _hasDestination) {
        _repathIn = REPATH_SECONDS;
        if (!_planner) {
            _planner = std::make_unique<engine::NavPathPlanner>(nav->mesh());
            _plannerWorld = nav->serial();
        }
        _planner->Begin(transform().position(), _destination, -1);
        _planFor = _destination;
        _planPending = true;
    }
    if (_planPending && _planner->Step(PLAN_STEPS_PER_FRAME)) {
        // Until then the old route, if any, is still the way.
        _route = _planner->result().corners;
        _routeFor = _planFor;
        _corner = 0;
        _planPending = false;
    }
}

void Autopilot::FollowRoute(SC_FPSController& player) {
    const glm::vec3 here = transform().position();
    while (_corner < _route.size() && Flat(_route[_corner], here) < CORNER_REACHED && _corner + 1 < _route.size()) {
        ++_corner;
    }
    if (_corner >= _route.size()) {
        Steer(player, here, 0.0f);
        return;
    }
    const glm::vec3 target = _route[_corner];
    const bool last = _corner + 1 == _route.size();
    const float speed = last ? std::clamp(Flat(target, here) / 2.0f, 0.3f, 1.0f) : 1.0f;
    Steer(player, target, speed);
}

void Autopilot::Steer(SC_FPSController& player, glm::vec3 toward, float speed) {
    const engine::Joystick* stick = joystick.get();
    if (!stick) {
        return;
    }
    const engine::Rect stickRect = stick->sceneObject().GetComponent<engine::UIRect>()->ScreenRect();
    const glm::vec2 centre = stickRect.center();
    const float reach = 0.5f * std::min(stickRect.size().x, stickRect.size().y) * stick->handleRange;
    // The thumb lands on the middle of the stick and moves from the next frame on, as a person's
    // would: put down at full deflection it would begin on the stick's edge, which is not on it.
    const bool thumbJustDown = _stickFinger < 0;
    if (thumbJustDown) {
        _stickFinger = _input->Press(centre);
    }

    const glm::vec3 here = transform().position();
    const glm::vec3 to = toward - here;
    float error = 0.0f;
    if (glm::length(glm::vec2(to.x, to.z)) > 0.05f) {
        const float want = glm::degrees(std::atan2(to.x, to.z));
        error = WrapDegrees(want - transform().eulerAngles().y);
    } else {
        speed = 0.0f;
    }

    // Turn: the look drag that turns the body by `error` degrees, a little at a time.
    const glm::vec2 screen = engine::Input::screenSize();
    const float gain = player.rotate_drag_sensity * player.lookSpeed * player.lookSpeed / screen.x;
    if (gain > 0.0f && std::abs(error) > 1.0f) {
        const float dx = std::clamp(error / gain, -0.04f * screen.x, 0.04f * screen.x);
        if (_lookFinger < 0 || _lookAt.x + dx < 0.35f * screen.x || _lookAt.x + dx > 0.95f * screen.x) {
            if (_lookFinger >= 0) {
                _input->Release(_lookFinger);
            }
            _lookAt = {0.65f * screen.x, 0.5f * screen.y};
            _lookFinger = _input->Press(_lookAt);
        } else {
            _lookAt.x += dx;
            _input->MoveTo(_lookFinger, _lookAt);
        }
    }

    // Push: forward when facing the corner, with strafe to hold the line; slow while turning hard.
    const float facing = std::cos(glm::radians(error));
    const float forward = speed * (std::abs(error) < 60.0f ? 1.0f : 0.25f) * std::max(facing, 0.2f);
    const float strafe = speed * std::clamp(std::sin(glm::radians(error)), -0.5f, 0.5f);
    if (!thumbJustDown) {
        _input->MoveTo(_stickFinger, centre + glm::vec2(strafe, forward) * reach);
    }
}
