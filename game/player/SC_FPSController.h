#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/player/CamMode.h"
#include "game/player/CharacterState.h"
#include "game/state/BooleanVariable.h"
#include "game/state/FastSingleton.h"
#include "game/state/FloatVariable.h"
#include "game/state/IPlayer.h"

namespace engine {
class AudioEmitter;
class Camera;
class CharacterMover;
class Collider;
class Joystick;
class Label;
class SceneObject;
class Slider;
} // namespace engine

class CamAnimatorControl;
class KnockBack;
class PlayerAnimatorControl;
class RunCamera;
struct GameConfig;
struct ListPlayerSO;
struct PlayerConfig;
struct RemoteConfigData;

// The player of a level: walks and runs a character mover with the on-screen stick, looks around
// with a finger dragged across the screen, spends and regains stamina, takes strikes from the
// nextbots, dies, revives, and takes the rewarded health refill and speed boost. The HUD and the
// round flow reach it through `instance`; the nextbots through PlayerLookup, as an IPlayer.
//
// Cells and the roster left unset fall back to those of TuningAssets::Shared(). Without a
// character record or a difficulty record at start it logs an error and switches itself off.
class SC_FPSController : public FastSingleton<SC_FPSController>, public IPlayer {
public:
    // ---- Movement, look, stamina, sound

    FloatVariable* staminaSO = nullptr;
    BooleanVariable* runningSO = nullptr;
    float jumpSpeed = 8.0f;
    float gravity = 20.0f;
    // The pivot that tilts up and down.
    engine::Ref<engine::SceneObject> playerCamera;
    // Applied twice: once in the drag's angle and once when it turns the view.
    float lookSpeed = 2.0f;
    float lookXLimit = 45.0f;
    // Found on this object at start.
    engine::Ref<engine::CharacterMover> characterController;
    // Velocity, units per second; the vertical part carries jumps and falls.
    glm::vec3 moveDirection{0.0f};
    float rotationX = 0.0f;
    bool canMove = true;
    float currSpeed = 0.0f;
    float timeWalkingCounter = 0.0f;
    CharacterState currState = CharacterState::IDLE;
    engine::Ref<engine::Joystick> joystick;
    bool isDragging = false;
    float rotate_drag_sensity = 30.0f;
    engine::Ref<engine::Slider> sliderDragSensity;
    engine::Ref<engine::Label> txtDragSensity;
    // Called when a run ends on its own (stamina gone or the toggle off).
    engine::Callbacks<> OnSwitchOffRunning;
    // The finger that drives the look; -1 when none.
    int fingerId = 0;
    engine::Ref<engine::Label> fingerIdTxt;
    const PlayerConfig* playerConfig = nullptr;
    const GameConfig* gameConfig = nullptr;
    engine::Ref<PlayerAnimatorControl> playerAnimatorControl;
    bool unlimitedStamina = false;
    // One character model per roster entry, in roster order; the chosen one is activated at start.
    std::vector<engine::Ref<PlayerAnimatorControl>> playerAnimatorControls;
    const ListPlayerSO* allPlayer = nullptr;
    engine::Ref<engine::AudioEmitter> walkAudioSource;
    engine::Ref<engine::AudioEmitter> runAudioSource;
    engine::Ref<engine::AudioEmitter> breathWalk;
    engine::Ref<engine::AudioEmitter> breathRun;
    engine::Ref<engine::SceneObject> flashLight;
    engine::Ref<RunCamera> runCamera;
    engine::Ref<CamAnimatorControl> camAnimatorControl;

    // ---- Health, hits, death, revival, boost

    float MAX_HP = 100.0f;
    FloatVariable* hpSO = nullptr;
    bool canGetHit = true;
    float getHitCooldown = 1.0f;
    // Red flash shown on each hit; it hides itself.
    engine::Ref<engine::SceneObject> redAlert;
    engine::Ref<engine::Camera> tpsCam;
    engine::Ref<engine::SceneObject> fpsCam;
    engine::Ref<engine::SceneObject> topdownCam;
    // The death view: shown at death, switched off on revival.
    engine::Ref<engine::SceneObject> dieCamera;
    bool isDie = false;
    bool isDoubleSpeed = false;
    bool isImmortal = false;
    // Remaining boost time in tenths of a second.
    FloatVariable* fastSpeedVariable = nullptr;
    float timeDoubleSpeed = 10.0f;
    float doubleSpeedModifier = 1.5f;
    float percentRecoverHealth = 0.7f;
    float percentReviveHP = 0.5f;
    float timeImmortalWhenRevive = 5.0f;

    // Where the five values above come from at start; null keeps them as they are.
    const RemoteConfigData* remoteConfig = nullptr;

    // Registers with PlayerLookup when this is the scene's player.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void OnMoverHit(engine::Collider& hit) override;

    // (stick vertical, stick horizontal): x drives forward/back, y right/left. Zero without a stick.
    glm::vec2 GetInputMovement() const;
    void UpdateCamera();
    // Fires the state's animation triggers and traces it; nothing when already in that state.
    void ChangeState(CharacterState newState);
    void Walking();
    void Running();
    // Up to the stamina of the difficulty record.
    void RecoverStamina();
    bool ReachMaxWalkingSpeed() const;
    bool IsRunning() const;
    void ToggleRunningOn();
    void ChangeToWalking(bool resetCounter = true);
    void ChangeToRunning();
    // The four emitters at the effects volume.
    void UpdateSoundSetting();
    void EnableAudio();
    void DisableAudio();
    // Back to the effects volume for the emitters of the current walking or running state only.
    void ResumeAudio();
    void SetFlashLight();

    // A nextbot's strike; ignored while dead, immune or in the cooldown after the last one.
    void GetHit(float atkDamage, engine::SceneObject& enemy) override;
    float CalculatePercentHP() const;
    // Health strictly between 67 % and 100 % of MAX_HP.
    bool IsMocHP1() const;
    // Health strictly between 33 % and 67 % of MAX_HP.
    bool IsMocHP2() const;
    void SetCanGetHit();
    void Die();
    // Back to life with percentReviveHP of MAX_HP, immune for timeImmortalWhenRevive seconds.
    void Revive() override;
    void DisableImmortal();
    // Sets (never adds) the health: full from the top band, else percentRecoverHealth of MAX_HP.
    void GetHealthAfterWatchAds();
    // Walking at runningSpeed × doubleSpeedModifier and running without stamina, for timeDoubleSpeed s.
    void DoubleSpeed();
    void NormalSpeed();
    // Cycles first person → third person → top-down → first person.
    CamMode SwitchCam();
    void TestDecreaseHP();

    bool IsDie() const override { return isDie; }
    engine::SceneObject& GetSceneObject() override { return sceneObject(); }

private:
    bool PickCharacter();
    void FillUnsetCellsFromTuning();
    void RecoverHealth();
    void Glide();
    void Jump(float keptVerticalSpeed);
    glm::vec3 GroundVelocity(float speed) const;
    void SetFootsteps(bool walking, bool running);
    void SetVolume(engine::AudioEmitter* emitter, float volume);
    void ShowDragSensity();
    engine::Routine IEDoubleSpeed();

    // Calls into round managers that are not in the game yet; each is skipped until its manager exists.
    void PlayHitSounds();
    void NotifyRoundUIOfDeath();
    void NotifyRoundUIOfRevival();
    void ShowSpeedEffect();
    void HideSpeedEffect();
    void OfferSpeedBoostAgain();
    void TellAlliesOfDeath();
    void TellAlliesOfRevival();
    void SilenceBots();
    void ResumeBotSounds();
    void ResumeRoundClock();
    void HandOverCoin(engine::SceneObject& coin);

    engine::Ref<KnockBack> _knockBack;
    engine::RoutineId _boostRoutine = 0;
    glm::vec2 _input{0.0f};
    float _shownDragSensity = 0.0f;
    std::string _dragSensityText; // the caption of _shownDragSensity
    // Cells used when neither the scene nor the tuning registry gives one.
    FloatVariable _ownStamina;
    FloatVariable _ownHealth;
    FloatVariable _ownSpeedBoost;
    BooleanVariable _ownRunToggle;
};
