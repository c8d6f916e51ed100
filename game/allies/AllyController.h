#pragma once

#include <memory>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "game/bots/BaseBotController.h"
#include "game/state/IAlly.h"

namespace engine {
class AudioEmitter;
class SceneObject;
} // namespace engine

class AllyFleeingState;
class AllyIdleState;
class PlayerAnimatorControl;
struct ListPlayerSO;
struct PlayerConfig;

// A computer-controlled fellow runner. It shares the nextbot's brain for its patrol (the patrol
// state, the patrol points, the agent and the arrival test) but has its own idle and flight, one
// speed (its character's walking speed), no sight and no chase, and dies on the first strike.
// Needs a NavAgent on its object.
class AllyController : public BaseBotController, public IAlly {
public:
    AllyController();
    ~AllyController() override;

    // The character roster; the shared tuning's when left null.
    const ListPlayerSO* allPlayers = nullptr;
    // The record of the character this ally wears, picked at set-up.
    const PlayerConfig* playerConfig = nullptr;
    float paetronRadius = 20.0f;
    float searchRadius = 7.0f;
    // How far it runs from a nextbot, and the distance at which it stops fleeing.
    float safeDistance = 14.0f;
    engine::Ref<engine::SphereCollider> detectBotCollider;
    engine::Ref<PlayerAnimatorControl> animatorControl;
    // One inactive body per roster entry, in roster order.
    std::vector<engine::Ref<PlayerAnimatorControl>> listPlayerAnimatorControl;
    // The nextbot it flees from.
    engine::Ref<engine::SceneObject> chasingBot;
    bool canGetHit = false;
    float hp = 100.0f;
    engine::Callbacks<> OnDeath;
    // Footsteps and heavy breathing, on while it runs.
    engine::Ref<engine::AudioEmitter> runAudioSource;
    engine::Ref<engine::AudioEmitter> breathRun;
    // Its place in the manager's list, for the trace; -1 when no manager spawned it.
    int allyIndex = -1;

    // The set-up: its states, a random body from the roster, its speed and radii, then idle.
    void Start() override;
    // Its states, the debug key (T fells it) and the running sounds' volume; nothing once dead.
    void Update() override;

    // The base's change, then the body's animation and the running sounds of the state entered.
    void ChangeState(BaseBotState* newState) override;
    void ChangeToPaetron() override;
    void SetNormalSpeed() override;
    void SetRunSpeed() override;
    void ChangeToIdle() override;
    void ChangeToTryingReachPlayer() override;
    bool IsDie() const override { return _isDie; }
    engine::SceneObject& GetSceneObject() override { return sceneObject(); }

    // A nextbot came into the sensor: flee from it (a newcomer replaces the old one, the flight
    // goes on without restarting).
    void SetChasingBot(engine::SceneObject& bot);
    // One flight step: a point safeDistance away from the nextbot, or idle once it is that far.
    void FleeingFromTarget();
    // The first strike kills, whatever its damage; later ones do nothing.
    void GetHit(float atkDamage, engine::SceneObject* enemy) override;
    void Die();
    void UpdateSoundSetting();
    void SetSoundVolumeZero();

    // Where a flight from `bot` leads: `distance` from `ally`, straight away from the nextbot in
    // all three axes. Standing on the nextbot, the ally runs along +x.
    static glm::vec3 FleePoint(glm::vec3 ally, glm::vec3 bot, float distance);

    AllyIdleState* allyIdleState() const { return _allyIdleState.get(); }
    AllyFleeingState* allyFleeingState() const { return _allyFleeingState.get(); }
    // Allies' patrols are not the nextbots' figures: no "patrol_end" line.
    void TracePatrolEnd(const char* reason, float seconds) override;

protected:
    // "ally_state" with the ally's index.
    void TraceState(const BaseBotState& newState) override;

private:
    float MoveSpeed() const;
    void SetRunningSounds(bool on);

    std::unique_ptr<AllyIdleState> _allyIdleState;
    std::unique_ptr<AllyFleeingState> _allyFleeingState;
    bool _isDie = false;
};
