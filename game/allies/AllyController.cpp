/*
 * Runs one ally from set-up to death as a small state machine. Start picks a character, builds the
 * states and enters idle; Update then ticks the current state, and the states call back into
 * FleeingFromTarget or the ChangeTo methods to move on. Start has to come before any change of
 * state, because the state objects do not exist until then. A nextbot reported through
 * SetChasingBot starts a flight, and GetHit ends everything through Die, after which Update does
 * nothing more.
 */
#include "game/allies/AllyController.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeName.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/SphereCollider.h"
#include "game/allies/AllyFleeingState.h"
#include "game/allies/AllyIdleState.h"
#include "game/allies/AllyManager.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/bots/PaetronState.h"
#include "game/bots/TryingReachPlayerState.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/state/GameTags.h"
#include "game/state/ListPlayerSO.h"
#include "game/state/SoundData.h"
#include "game/state/TuningAssets.h"

namespace {

// An ally without a character record still walks, at a walker's pace.
constexpr float FALLBACK_SPEED = 5.0f;

} // namespace

AllyController::AllyController() = default;

AllyController::~AllyController() = default;

void AllyController::Start() {
    canGetHit = true;
    agent = sceneObject().GetComponent<engine::NavAgent>();
    _allyIdleState = std::make_unique<AllyIdleState>(*this);
    _allyFleeingState = std::make_unique<AllyFleeingState>(*this);
    _paetronState = std::make_unique<PaetronState>(*this);
    _tryingReachPlayerState = std::make_unique<TryingReachPlayerState>(*this);

    const ListPlayerSO* roster =
        allPlayers ? allPlayers : (TuningAssets::Shared() ? &TuningAssets::Shared()->listPlayerSO() : nullptr);
    const int count = roster ? static_cast<int>(roster->listPlayers.size()) : 0;
    if (count > 0) {
        // One draw indexes both the roster record and the body list, so the walking speed and the
        // looks belong to the same character.
        const int a = engine::Random::Range(0, count);
        playerConfig = roster->listPlayers[static_cast<std::size_t>(a)];
        // The body list can be shorter than the roster or hold an empty reference. The ally then
        // keeps the character's speed but has no animations, and each use of animatorControl tests
        // for that.
        if (static_cast<std::size_t>(a) < listPlayerAnimatorControl.size() && listPlayerAnimatorControl[a]) {
            animatorControl = listPlayerAnimatorControl[static_cast<std::size_t>(a)];
            animatorControl->sceneObject().SetActive(true);
        } else {
            engine::Log::Warning("AllyController: no body for character " + std::to_string(a) + " on " +
                                 sceneObject().name);
        }
    } else {
        engine::Log::Warning("AllyController: no character roster; " + sceneObject().name + " walks bodiless");
    }

    // Comes after the draw because MoveSpeed reads playerConfig; before it, the ally would get the
    // fallback speed.
    SetNormalSpeed();
    originPaetronRadius = currPaetronRadius = paetronRadius;
    if (engine::SphereCollider* sensor = detectBotCollider.get()) {
        sensor->radius = searchRadius;
    }
    // Last, since entering idle already uses the agent, the chosen body and the state objects made
    // above.
    ChangeToIdle();
}

void AllyController::Update() {
    if (_isDie) {
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::T)) {
        // The debug key: every living ally falls, struck by whatever it flees from, or by nobody.
        GetHit(0.0f, chasingBot.get());
        return;
    }
    if (currBotState) {
        currBotState->OnUpdateState();
    }
    // Any time scale other than exactly 1, slowed or paused, mutes the running sounds. Only the
    // volume is touched, so which emitters are enabled remains the business of the state changes.
    // At scale 1 the volume is read anew each frame, and a changed setting is heard at once.
    if (engine::Time::timeScale() != 1.0f || _isDie) {
        SetSoundVolumeZero();
    } else {
        UpdateSoundSetting();
    }
}

void AllyController::ChangeState(BaseBotState* newState) {
    // A state left again while it was being entered (a flight that finds the nextbot already far
    // goes idle at once) has had its own animation set by that later change.
    if (!SwitchState(newState) || currBotState != newState) {
        return;
    }
    PlayerAnimatorControl* body = animatorControl.get();
    // States are told apart by address, each having one object per ally. A state outside these
    // four leaves the animation and the sounds as they were.
    if (newState == _allyIdleState.get()) {
        if (body) {
            body->PlayIdleAnim();
        }
        SetRunningSounds(false);
    } else if (newState == _paetronState.get() || newState == _tryingReachPlayerState.get() ||
               newState == _allyFleeingState.get()) {
        if (body) {
            body->PlayRunAnim();
        }
        SetRunningSounds(true);
    }
}

void AllyController::ChangeToPaetron() {
    ChangeState(_paetronState.get());
    SetNormalSpeed();
}

void AllyController::SetNormalSpeed() {
    if (engine::NavAgent* a = agent.get()) {
        a->speed = MoveSpeed();
    }
}

void AllyController::SetRunSpeed() {
    SetNormalSpeed();
}

void AllyController::ChangeToIdle() {
    ChangeState(_allyIdleState.get());
    SetNormalSpeed();
}

void AllyController::ChangeToTryingReachPlayer() {
    ChangeState(_tryingReachPlayerState.get());
    SetNormalSpeed();
}

// The nextbot is stored before the change of state because AllyFleeingState plans its first step
// on entry; in the reverse order it would find no nextbot and drop back to idle. During a flight
// the new nextbot counts from the next planned step.
void AllyController::SetChasingBot(engine::SceneObject& bot) {
    chasingBot = &bot;
    ChangeState(_allyFleeingState.get());
}

// For an ally at (3, 0, 0), a nextbot at (0, 0, 4) and distance 14, the offset (3, 0, -4) has
// length 5, the direction is (0.6, 0, -0.8) and the result is (11.4, 0, -11.2).
glm::vec3 AllyController::FleePoint(glm::vec3 ally, glm::vec3 bot, float distance) {
    const glm::vec3 away = ally - bot;
    const float length = glm::length(away);
    // Dividing by a length of nearly zero would give a meaningless direction or NaN, hence the
    // fixed axis.
    const glm::vec3 direction = length > 1e-5f ? away / length : glm::vec3(1.0f, 0.0f, 0.0f);
    return ally + direction * distance;
}

// Measures the gap afresh on each call. With safeDistance 14 and a nextbot 10 away, the raw flight
// point lies 14 from the ally and so 24 from the nextbot. At exactly 14 the flight is over, and a
// nextbot that no longer exists ends it as well.
void AllyController::FleeingFromTarget() {
    if (engine::SceneObject* bot = chasingBot.get()) {
        const glm::vec3 here = transform().position();
        const glm::vec3 there = bot->transform().position();
        if (glm::distance(here, there) < safeDistance) {
            // Brought into the level and onto the mesh as a patrol point is: the agent refuses a
            // point far off the mesh, and an ally with its back to a wall would stand still.
            if (engine::NavAgent* a = agent.get()) {
                a->SetDestination(GetValidPointInNavMesh(FleePoint(here, there, safeDistance)));
            }
            return;
        }
        chasingBot.Reset();
    }
    ChangeToIdle();
}

// canGetHit is false until Start has run and is cleared by the first strike, so two strikes in one
// frame make one death.
void AllyController::GetHit(float /*atkDamage*/, engine::SceneObject* /*enemy*/) {
    if (_isDie || !canGetHit) {
        return;
    }
    canGetHit = false;
    hp = 0.0f;
    if (SimpleSoundManager* sounds = SimpleSoundManager::Instance.get()) {
        sounds->Hit();
        sounds->OOF();
    }
    Die();
}

// Each call counts a death in the manager, so it relies on GetHit's guard to run once per ally.
// _isDie is set first so that whatever the later steps reach already sees the ally as dead, and
// the counters are updated before the OnDeath listeners run.
void AllyController::Die() {
    _isDie = true;
    if (PlayerAnimatorControl* body = animatorControl.get()) {
        body->PlayDeathAnim();
    }
    // The body stays where it fell: the agent would otherwise walk it on to its last destination.
    if (engine::NavAgent* a = agent.get()) {
        a->SetStopped(true);
    }
    engine::Trace::Event("ally_died", {{"ally", allyIndex}});
    if (AllyManager* manager = AllyManager::instance.get()) {
        manager->AIDie();
    }
    OnDeath.Invoke();
    // Nextbot sensors and hit boxes look for "Ally".
    sceneObject().tag = std::string(GameTags::TAG_DIE);
    // Needed here because death enters no new state, and Update, which could otherwise mute the
    // sounds, returns early from now on.
    SetRunningSounds(false);
}

void AllyController::UpdateSoundSetting() {
    const float volume = SoundData::SFXVolume();
    for (engine::AudioEmitter* emitter : {runAudioSource.get(), breathRun.get()}) {
        if (emitter) {
            emitter->volume = volume;
        }
    }
}

void AllyController::SetSoundVolumeZero() {
    for (engine::AudioEmitter* emitter : {runAudioSource.get(), breathRun.get()}) {
        if (emitter) {
            emitter->volume = 0.0f;
        }
    }
}

void AllyController::TraceState(const BaseBotState& newState) {
    // typeid on a polymorphic reference yields the object's actual class, so the trace names the
    // concrete state and not BaseBotState.
    engine::Trace::Event("ally_state", {{"ally", allyIndex}, {"state", engine::DemangledName(typeid(newState))}});
}

void AllyController::TracePatrolEnd(const char* /*reason*/, float /*seconds*/) {}

// A missing record and a speed of zero or less both give the fallback of 5.
float AllyController::MoveSpeed() const {
    return playerConfig && playerConfig->moveSpeed > 0.0f ? playerConfig->moveSpeed : FALLBACK_SPEED;
}

void AllyController::SetRunningSounds(bool on) {
    for (engine::AudioEmitter* emitter : {runAudioSource.get(), breathRun.get()}) {
        if (emitter) {
            emitter->SetEnabled(on);
        }
    }
}
