/*
 * Runs the player's round: movement, look, stamina, health, death, revival, speed boost and camera
 * choice. Start fills the shared value cells and picks the character's record, and the rest of the
 * code relies on both. Each Update reads the stick, lets the current state set the ground
 * velocity, adds jump and gravity, moves the body and then turns the view. Strikes enter through
 * GetHit, which may lead to Die; from then on Update does nothing until Revive. Stamina, run
 * toggle, health and boost time live in cells reached by pointer, so other code can share them.
 */
#include "game/player/SC_FPSController.h"

#include <algorithm>
#include <cstdio>
#include <glm/common.hpp>
#include <string>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UISystem.h"
#include "game/allies/AllyManager.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/hud/RewardAdsController.h"
#include "game/player/CamAnimatorControl.h"
#include "game/player/KnockBack.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/round/GameUIController.h"
#include "game/round/SpawnCoinController.h"
#include "game/round/Timer.h"
#include "game/services/RemoteConfigData.h"
#include "game/state/GameConfig.h"
#include "game/state/GameData.h"
#include "game/state/GameTags.h"
#include "game/state/GlobalGameManager.h"
#include "game/state/ListPlayerSO.h"
#include "game/state/PlayerConfig.h"
#include "game/state/PlayerLookup.h"
#include "game/state/SoundData.h"
#include "game/state/TuningAssets.h"

namespace {

// Health bands of the HUD, as fractions of MAX_HP; floats, so exactly 67 of 100 is on the edge.
constexpr float TOP_BAND = 0.67f;
constexpr float MIDDLE_BAND = 0.33f;

// The %g format drops trailing zeros: 40.0 becomes "40" and 12.5 stays "12.5".
std::string NumberText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string_view PhaseName(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::Began:
        return "Began";
    case engine::TouchPhase::Moved:
        return "Moved";
    case engine::TouchPhase::Stationary:
        return "Stationary";
    case engine::TouchPhase::Ended:
        return "Ended";
    case engine::TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

} // namespace

// ---- Start and the frame

void SC_FPSController::Awake() {
    FastSingleton::Awake();
    // Only the controller that holds the singleton's place is registered, so another one never
    // stands in for the player in the lookup.
    if (instance.get() == this) {
        PlayerLookup::Register(*this, *this);
    }
}

void SC_FPSController::OnDestroy() {
    PlayerLookup::Unregister(*this);
    FastSingleton::OnDestroy();
}

void SC_FPSController::Start() {
    // Every round plays the player with the NORMAL record, whatever the menu chose.
    GameData::difficult = GameDifficult::NORMAL;
    // The order of these steps matters: the cells must exist before they are written below, and
    // PickCharacter must supply playerConfig before its maxHP is read. If the character or the
    // difficulty record is missing, the component is switched off, because Update uses both
    // records without checking them.
    FillUnsetCellsFromTuning();
    if (!PickCharacter()) {
        SetEnabled(false);
        return;
    }
    gameConfig = GlobalGameManager::instance ? GlobalGameManager::instance->GetConfig() : nullptr;
    if (!gameConfig) {
        engine::Log::Error("SC_FPSController has no difficulty record (no "
                           "GlobalGameManager?); the player stays off");
        SetEnabled(false);
        return;
    }
    characterController = sceneObject().GetComponent<engine::CharacterMover>();
    _knockBack = sceneObject().GetComponent<KnockBack>();

    currState = CharacterState::IDLE;
    staminaSO->value = static_cast<float>(gameConfig->stamina);
    runningSO->value = false;

    MAX_HP = static_cast<float>(playerConfig->maxHP);
    hpSO->value = MAX_HP;

    if (auto* slider = sliderDragSensity.get()) {
        // The slider must hold the sensitivity before the first Update, which copies the slider's
        // value back over rotate_drag_sensity.
        slider->SetValue(rotate_drag_sensity);
    }
    ShowDragSensity();

    unlimitedStamina = GameData::difficult == GameDifficult::EASY;
    SetFlashLight();

    fastSpeedVariable->value = 0.0f;
    // Without a remote record these fields simply keep the values they already have.
    if (remoteConfig) {
        timeDoubleSpeed = remoteConfig->timeDoubleSpeed;
        doubleSpeedModifier = remoteConfig->doubleSpeedModifier;
        percentRecoverHealth = remoteConfig->percentRecoverHealth;
        percentReviveHP = remoteConfig->percentReviveHP;
        timeImmortalWhenRevive = remoteConfig->timeImmortalWhenRevive;
    }
}

void SC_FPSController::Update() {
    if (isDie) {
        return;
    }
    if (auto* label = fingerIdTxt.get()) {
        label->text = std::to_string(fingerId);
    }
    if (auto* slider = sliderDragSensity.get()) {
        rotate_drag_sensity = slider->value();
    }
    ShowDragSensity();

    RecoverHealth();

    // Walking and Running overwrite the whole of moveDirection with a flat ground velocity, and
    // Glide shrinks all of it. The vertical part is therefore saved here and put back by Jump, or
    // a fall would lose its speed every frame.
    const float keptVerticalSpeed = moveDirection.y;
    _input = GetInputMovement();
    switch (currState) {
    case CharacterState::IDLE:
        SetFootsteps(false, false);
        if (_input.x != 0.0f || _input.y != 0.0f) {
            // The first frame off centre only changes the state; movement starts next frame.
            ChangeState(CharacterState::WALKING);
            if (auto* anim = playerAnimatorControl.get()) {
                anim->PlayWalkAnim();
            }
            return;
        }
        Glide();
        RecoverStamina();
        break;
    case CharacterState::WALKING:
        Walking();
        RecoverStamina();
        break;
    case CharacterState::RUNNING:
        Running();
        break;
    case CharacterState::DIE:
        break;
    }

    Jump(keptVerticalSpeed);
    auto* mover = characterController.get();
    if (mover && !mover->isGrounded()) {
        // A grounded player keeps its last vertical speed; the mover stops it at the floor.
        moveDirection.y -= gravity * engine::Time::deltaTime();
    }
    if (mover) {
        mover->Move(moveDirection * engine::Time::deltaTime());
    }
    UpdateCamera();
    // At time scale 0 the pause panel owns the volumes.
    if (engine::Time::timeScale() == 1.0f && !isDie) {
        UpdateSoundSetting();
    }
}

void SC_FPSController::OnMoverHit(engine::Collider& hit) {
    engine::SceneObject& other = hit.sceneObject();
    // The dead pick nothing up, even when a push carries the body into a coin.
    if (!isDie && other.CompareTag(GameTags::TAG_COIN) && other.activeSelf()) {
        // Switched off before it is handed over, so a further contact with the same coin fails the
        // activeSelf test and does not count it twice.
        other.SetActive(false);
        HandOverCoin(other);
    }
}

// ---- Movement

glm::vec2 SC_FPSController::GetInputMovement() const {
    // The first component is the forward axis and the second the sideways one; GroundVelocity
    // depends on that order. Without a joystick the result is zero, which the states read as
    // standing still.
    const auto* stick = joystick.get();
    return stick ? glm::vec2(stick->Vertical(), stick->Horizontal()) : glm::vec2(0.0f);
}

void SC_FPSController::ChangeState(CharacterState newState) {
    // Asking for the current state again does nothing, so it neither restarts the animation nor
    // resets the speed ramp.
    if (newState == currState) {
        return;
    }
    auto* anim = playerAnimatorControl.get();
    auto* cam = camAnimatorControl.get();
    switch (newState) {
    case CharacterState::WALKING:
        if (anim) {
            anim->PlayWalkAnim();
        }
        // The counter drives the speed ramp of both walking and running, so entering either state
        // starts its ramp from the beginning.
        timeWalkingCounter = 0.0f;
        if (cam) {
            cam->Idle();
        }
        break;
    case CharacterState::RUNNING:
        if (anim) {
            anim->PlayRunAnim();
        }
        timeWalkingCounter = 0.0f;
        if (cam) {
            cam->PlayRun();
        }
        break;
    case CharacterState::IDLE:
        if (anim) {
            anim->PlayIdleAnim();
        }
        if (cam) {
            cam->Idle();
        }
        break;
    // The idle trigger set here does not last: Die calls PlayDeathAnim right after, and that
    // clears pending triggers before setting its own.
    case CharacterState::DIE:
        if (anim) {
            anim->PlayIdleAnim();
        }
        break;
    }
    // Stored only after the switch, so during the animation calls above currState still names the
    // state being left.
    currState = newState;
    engine::Trace::Event("player_state", {{"state", std::string(CharacterStateName(newState))}});
}

void SC_FPSController::Walking() {
    // Both early returns leave moveDirection untouched, so the body keeps last frame's ground
    // velocity for the frame in which the state changes.
    if (_input.x == 0.0f && _input.y == 0.0f) {
        ChangeState(CharacterState::IDLE);
        return;
    }
    if (ReachMaxWalkingSpeed() && runningSO->value) {
        ChangeState(CharacterState::RUNNING);
        return;
    }
    timeWalkingCounter += engine::Time::deltaTime();
    // A ramp time of 0 means full speed at once and avoids a division by zero. Otherwise, with a
    // ramp of 2 s and a moveSpeed of 4, half a second of walking gives a ramp of 0.25 and a speed
    // of 1.
    const float ramp = playerConfig->timeToGetMaxWalkingSpeed > 0.0f
                           ? std::clamp(timeWalkingCounter / playerConfig->timeToGetMaxWalkingSpeed, 0.0f, 1.0f)
                           : 1.0f;
    currSpeed = glm::mix(0.0f, playerConfig->moveSpeed, ramp);
    // A boost replaces the ramped speed for the movement only. currSpeed goes on ramping
    // underneath, so ReachMaxWalkingSpeed still becomes true during a boost.
    const float speed = isDoubleSpeed ? playerConfig->runningSpeed * doubleSpeedModifier : currSpeed;
    moveDirection = GroundVelocity(speed);
    SetFootsteps(true, false);
}

void SC_FPSController::Running() {
    if (_input.x == 0.0f && _input.y == 0.0f) {
        ChangeState(CharacterState::IDLE);
        return;
    }
    if (!unlimitedStamina) {
        // Running drains stamina at the same rate at which RecoverStamina refills it: at 10 a
        // second, a store of 100 lasts 10 seconds and takes as long to fill again.
        staminaSO->value -= playerConfig->recoveryStaminaSpeed * engine::Time::deltaTime();
        if (staminaSO->value <= 0.0f || !runningSO->value) {
            // ChangeState sets timeWalkingCounter to 0, so the full-ramp value has to be stored
            // after this call.
            ChangeState(CharacterState::WALKING);
            // Leaving a run keeps full walking speed rather than ramping up from 0 again.
            timeWalkingCounter = playerConfig->timeToGetMaxWalkingSpeed;
            // The run toggle itself is not changed here. While it stays on, Walking starts a new
            // run as soon as currSpeed is back at moveSpeed, so a listener that wants the run to
            // stay off must clear it.
            OnSwitchOffRunning.Invoke();
            return;
        }
    }
    timeWalkingCounter += engine::Time::deltaTime();
    const float ramp = playerConfig->timeToGetMaxRunningSpeed > 0.0f
                           ? std::clamp(timeWalkingCounter / playerConfig->timeToGetMaxRunningSpeed, 0.0f, 1.0f)
                           : 1.0f;
    // The run ramps up from walking speed, not from 0: with a moveSpeed of 4 and a runningSpeed of
    // 8, half the ramp time gives 6.
    currSpeed = glm::mix(playerConfig->moveSpeed, playerConfig->runningSpeed, ramp);
    moveDirection = GroundVelocity(currSpeed);
    SetFootsteps(false, true);
}

glm::vec3 SC_FPSController::GroundVelocity(float speed) const {
    // The axes are not normalised: a diagonal push is faster than a straight one.
    return transform().forward() * (_input.x * speed) + transform().right() * (_input.y * speed);
}

void SC_FPSController::Glide() {
    // Takes a share of the remaining velocity each frame: an idleDecreaseSpeed of 3 at 0.02 s
    // removes 12 percent. The clamp keeps a long frame from pushing the body backwards.
    const float f = std::clamp(2.0f * playerConfig->idleDecreaseSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    moveDirection += (glm::vec3(0.0f) - moveDirection) * f;
}

void SC_FPSController::Jump(float keptVerticalSpeed) {
    const auto* mover = characterController.get();
    // A jump needs the button to go down in this very frame while the mover is grounded; a press
    // in the air is not remembered for the landing.
    if (engine::TouchButton::GetButtonDown("Jump") && canMove && mover && mover->isGrounded()) {
        moveDirection.y = jumpSpeed;
    } else {
        moveDirection.y = keptVerticalSpeed;
    }
}

void SC_FPSController::RecoverStamina() {
    // Capped at the difficulty record's stamina, the same amount Start fills the cell with.
    staminaSO->value = std::min(staminaSO->value + engine::Time::deltaTime() * playerConfig->recoveryStaminaSpeed,
                                static_cast<float>(gameConfig->stamina));
}

bool SC_FPSController::ReachMaxWalkingSpeed() const {
    // The exact comparison works because the ramp is clamped to 1, where the mix in Walking
    // returns moveSpeed itself. It looks at the speed last stored, so Walking sees the previous
    // frame's result.
    return playerConfig && currSpeed == playerConfig->moveSpeed;
}

bool SC_FPSController::IsRunning() const {
    return currState == CharacterState::RUNNING;
}

void SC_FPSController::ToggleRunningOn() {
    // Does nothing while no cell has been assigned; Start makes sure there is one.
    if (runningSO) {
        runningSO->value = !runningSO->value;
    }
}

void SC_FPSController::ChangeToWalking(bool resetCounter) {
    // Touches only the ramp counter; currState and the animations stay as they are.
    if (resetCounter) {
        timeWalkingCounter = 0.0f;
    }
}

void SC_FPSController::ChangeToRunning() {
    timeWalkingCounter = 0.0f;
}

// ---- Look

void SC_FPSController::UpdateCamera() {
    // One finger at a time turns the view, remembered in fingerId across frames, with -1 standing
    // for none. The dead cannot look around, because a strike may have ended the round earlier in
    // the same frame.
    const int count = engine::Input::touchCount();
    if (isDie || count == 0) {
        return;
    }
    // The per-frame diagnostics are built only when a log or trace takes info lines.
    const bool diagnostics = engine::Log::Wants(engine::LogLevel::Info);
    if (diagnostics) {
        engine::Log::Info("Touch count: " + std::to_string(count));
    }
    const glm::vec2 screen = engine::Input::screenSize();
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began) {
            // A finger on the stick or a button never turns the view, and holds the look this frame.
            if (engine::UISystem::IsPointerOverUI(touch.fingerId)) {
                break;
            }
            // A new finger on the bare screen takes the look over even if another is still
            // dragging; the earlier finger no longer matches fingerId and is skipped from then on.
            isDragging = true;
            fingerId = touch.fingerId;
            engine::Log::Info("Set dragging");
        }
        if (touch.fingerId != fingerId) {
            continue;
        }
        if (diagnostics) {
            engine::Log::Info("Finger " + std::to_string(touch.fingerId) + " " + std::string(PhaseName(touch.phase)) +
                              " dx " + NumberText(touch.deltaPosition.x) + " dy " + NumberText(touch.deltaPosition.y));
        }
        if (touch.phase == engine::TouchPhase::Moved && isDragging) {
            // Drags are measured as a share of the screen, so resolution does not matter.
            // lookSpeed counts twice, here and where the angles are applied: with a sensitivity of
            // 40 and a lookSpeed of 2, the gain is 80, and a drag over a tenth of the width yields
            // 8 and turns the body 16 degrees.
            const float gain = rotate_drag_sensity * lookSpeed;
            const float yaw = gain * touch.deltaPosition.x / screen.x;
            const float tilt = gain * touch.deltaPosition.y / screen.y;
            // Only the pivot tilts, within the limit, while the yaw below turns the whole body.
            // The body stays upright, so its forward and right directions remain level for
            // GroundVelocity.
            rotationX = std::clamp(rotationX - tilt * lookSpeed, -lookXLimit, lookXLimit);
            if (auto* pivot = playerCamera.get()) {
                pivot->transform().SetLocalEulerAngles({rotationX, 0.0f, 0.0f});
            }
            transform().Rotate({0.0f, yaw * lookSpeed, 0.0f});
        } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            // A cancelled touch must release the look like a lifted one, or fingerId would go on
            // naming a finger that is gone.
            isDragging = false;
            fingerId = -1;
        }
    }
}

void SC_FPSController::ShowDragSensity() {
    auto* label = txtDragSensity.get();
    auto* slider = sliderDragSensity.get();
    if (label && slider) {
        // Written every frame, formatted only when the value moves.
        if (const float value = slider->value(); _dragSensityText.empty() || value != _shownDragSensity) {
            _shownDragSensity = value;
            _dragSensityText = NumberText(value);
        }
        label->text = _dragSensityText;
    }
}

// ---- Sound

void SC_FPSController::SetFootsteps(bool walking, bool running) {
    // Steps and breathing of one gait are switched as a pair, and missing emitters are skipped.
    for (auto* emitter : {walkAudioSource.get(), breathWalk.get()}) {
        if (emitter) {
            emitter->SetEnabled(walking);
        }
    }
    for (auto* emitter : {runAudioSource.get(), breathRun.get()}) {
        if (emitter) {
            emitter->SetEnabled(running);
        }
    }
}

void SC_FPSController::SetVolume(engine::AudioEmitter* emitter, float volume) {
    if (emitter) {
        emitter->volume = volume;
    }
}

void SC_FPSController::UpdateSoundSetting() {
    const float volume = SoundData::SFXVolume();
    for (auto* emitter : {walkAudioSource.get(), runAudioSource.get(), breathWalk.get(), breathRun.get()}) {
        SetVolume(emitter, volume);
    }
}

void SC_FPSController::EnableAudio() {
    UpdateSoundSetting();
}

void SC_FPSController::DisableAudio() {
    // Changes the volumes only and leaves the emitters enabled, so their sound comes back as soon
    // as a volume is set again.
    for (auto* emitter : {walkAudioSource.get(), runAudioSource.get(), breathWalk.get(), breathRun.get()}) {
        SetVolume(emitter, 0.0f);
    }
}

void SC_FPSController::ResumeAudio() {
    // Raises only the pair that belongs to the current gait; UpdateSoundSetting restores all four
    // once Update runs at normal time scale.
    const float volume = SoundData::SFXVolume();
    if (currState == CharacterState::WALKING) {
        SetVolume(walkAudioSource.get(), volume);
        SetVolume(breathWalk.get(), volume);
    } else if (currState == CharacterState::RUNNING) {
        SetVolume(runAudioSource.get(), volume);
        SetVolume(breathRun.get(), volume);
    }
}

void SC_FPSController::SetFlashLight() {
    if (auto* light = flashLight.get()) {
        light->SetActive(true);
    }
}

// ---- Health, hits, death and revival

void SC_FPSController::RecoverHealth() {
    // The equality test is reliable because the min below lands exactly on MAX_HP.
    if (currState == CharacterState::DIE || hpSO->value == MAX_HP) {
        return;
    }
    hpSO->value = std::min(hpSO->value + playerConfig->recoveryHPSpeed * engine::Time::deltaTime(), MAX_HP);
}

void SC_FPSController::GetHit(float atkDamage, engine::SceneObject& enemy) {
    // Three separate guards: a dead player, the protection after a revival, and the cooldown since
    // the last accepted strike. A refused strike has no effect at all, not even a sound or a push.
    if (isDie || isImmortal || !canGetHit) {
        return;
    }
    canGetHit = false;
    // Health is not held at 0 here, so the traces can show a negative value; Revive overwrites it.
    hpSO->value -= atkDamage;
    engine::Trace::Event("player_hit", {{"damage", atkDamage}, {"health", hpSO->value}});
    PlayHitSounds();
    if (auto* flash = redAlert.get()) {
        // Off and on again, so a flash still showing starts over.
        flash->SetActive(false);
        flash->SetActive(true);
    }
    if (hpSO->value <= 0.0f) {
        Die();
    }
    // Scheduled after a deadly strike too, so that canGetHit is set again for a player who is
    // revived.
    Invoke([this] { SetCanGetHit(); }, getHitCooldown);
    if (auto* knockBack = _knockBack.get()) {
        // The direction runs from the enemy to the player. Its length does not matter, since
        // AddImpact normalises it.
        knockBack->AddImpact(transform().position() - enemy.transform().position());
    }
}

float SC_FPSController::CalculatePercentHP() const {
    // A fraction from 0 to 1 in normal play, not a percentage; before a health cell is assigned it
    // is 0.
    return hpSO ? hpSO->value / MAX_HP : 0.0f;
}

bool SC_FPSController::IsMocHP1() const {
    const float h = CalculatePercentHP();
    // Both ends are excluded: 80 of 100 counts, full health does not.
    return h > TOP_BAND && h < 1.0f;
}

bool SC_FPSController::IsMocHP2() const {
    const float h = CalculatePercentHP();
    // 50 of 100 falls in this band, while exactly 67 of 100 is in neither this one nor the one
    // above.
    return h > MIDDLE_BAND && h < TOP_BAND;
}

void SC_FPSController::SetCanGetHit() {
    canGetHit = true;
}

void SC_FPSController::Die() {
    // Set first, so that GetHit refuses further strikes while the calls below notify the rest of
    // the game.
    isDie = true;
    ChangeState(CharacterState::DIE);
    if (auto* anim = playerAnimatorControl.get()) {
        anim->PlayDeathAnim();
    }
    engine::Trace::Event("player_died", {{"health", hpSO->value}});
    NotifyRoundUIOfDeath();
    if (auto* cam = camAnimatorControl.get()) {
        // The template hangs the first-person camera and the torch below this rig, so they go dark
        // with it.
        cam->sceneObject().SetActive(false);
    }
    if (auto* cam = tpsCam.get()) {
        cam->SetEnabled(true);
    }
    // The death view's own object (its colour wash); the revival switches it off again.
    if (auto* view = dieCamera.get()) {
        view->SetActive(true);
    }
    for (auto* cam : {fpsCam.get(), topdownCam.get()}) {
        if (cam) {
            cam->SetActive(false);
        }
    }
    // Update returns early from now on and no longer switches the footstep emitters, so their
    // volume has to silence them.
    DisableAudio();
    TellAlliesOfDeath();
    SilenceBots();
    // Ends the boost's effects at once. A countdown still running goes on to its end and calls
    // NormalSpeed once more.
    NormalSpeed();
}

void SC_FPSController::Revive() {
    ChangeState(CharacterState::IDLE);
    isDie = false;
    // percentReviveHP is a fraction: 0.5 of a MAX_HP of 100 revives with 50.
    hpSO->value = percentReviveHP * MAX_HP;
    if (auto* anim = playerAnimatorControl.get()) {
        anim->sceneObject().SetActive(true);
    }
    NotifyRoundUIOfRevival();
    if (auto* cam = dieCamera.get()) {
        cam->SetActive(false);
    }
    if (auto* cam = camAnimatorControl.get()) {
        cam->sceneObject().SetActive(true);
    }
    if (auto* cam = fpsCam.get()) {
        // The third-person camera that Die enabled stays on. With the template's depths of 2 and
        // 1, the first-person view is the one that shows.
        cam->SetActive(true);
    }
    if (auto* mover = characterController.get()) {
        mover->SetEnabled(true);
    }
    UpdateSoundSetting();
    TellAlliesOfRevival();
    ResumeBotSounds();
    // The nextbots' sensors and hit boxes look for "Player", so the tag keeps them off too.
    isImmortal = true;
    sceneObject().tag = GameTags::TAG_IMMORTAL;
    ResumeRoundClock();
    // The protection is lifted by a timer, which clears the flag and restores the player tag
    // together; GetHit checks the flag, the lookups by tag see the other.
    Invoke([this] { DisableImmortal(); }, timeImmortalWhenRevive);
    engine::Trace::Event("player_revived", {{"health", hpSO->value}});
}

void SC_FPSController::DisableImmortal() {
    isImmortal = false;
    sceneObject().tag = GameTags::TAG_PLAYER;
}

void SC_FPSController::GetHealthAfterWatchAds() {
    const float h = CalculatePercentHP();
    hpSO->value = (h > TOP_BAND && h < 1.0f) ? MAX_HP : MAX_HP * percentRecoverHealth;
    GameData::UseHealth();
}

void SC_FPSController::TestDecreaseHP() {
    hpSO->value -= 50.0f;
}

// ---- Speed boost

void SC_FPSController::DoubleSpeed() {
    // Both flags hold until NormalSpeed, which comes from the end of the countdown or from a
    // death, whichever is first.
    isDoubleSpeed = true;
    unlimitedStamina = true;
    // A second boost starts the count again instead of racing the first one for the cell.
    StopRoutine(_boostRoutine);
    _boostRoutine = StartRoutine(IEDoubleSpeed());
    ShowSpeedEffect();
    GameData::UseSpeedy();
}

engine::Routine SC_FPSController::IEDoubleSpeed() {
    // Counts in tenths of a second, the unit of the boost bar. Death does not stop it.
    float t = timeDoubleSpeed * 10.0f;
    fastSpeedVariable->value = t;
    while (t > 0.0f) {
        t -= engine::Time::deltaTime() * 10.0f;
        fastSpeedVariable->value = t;
        co_await engine::EndOfFrame{};
    }
    NormalSpeed();
}

void SC_FPSController::NormalSpeed() {
    isDoubleSpeed = false;
    // Clearing this without a condition fits Start, which sets the NORMAL difficulty and so begins
    // without unlimited stamina.
    unlimitedStamina = false;
    OfferSpeedBoostAgain();
    HideSpeedEffect();
}

// ---- Cameras

CamMode SC_FPSController::SwitchCam() {
    // Steps from first person to third person to top-down and back, judging the current view by
    // what is switched on. First person must be tested first, because after a revival the
    // third-person camera is still enabled beneath it.
    auto* fps = fpsCam.get();
    auto* tps = tpsCam.get();
    auto* top = topdownCam.get();
    if (fps && fps->activeSelf()) {
        fps->SetActive(false);
        if (tps) {
            tps->SetEnabled(true);
        }
        return CamMode::CAM_TPS;
    }
    if (tps && tps->enabled()) {
        if (top) {
            top->SetActive(true);
        }
        tps->SetEnabled(false);
        return CamMode::CAM_TOP_DOWN;
    }
    if (fps) {
        fps->SetActive(true);
    }
    if (top) {
        top->SetActive(false);
    }
    return CamMode::CAM_FPS;
}

// ---- Start helpers

void SC_FPSController::FillUnsetCellsFromTuning() {
    // A cell assigned beforehand wins, then the shared tuning cell, then the controller's own one.
    // Afterwards none of the four pointers is null, which is why Start and Update use them
    // unchecked.
    TuningAssets* tuning = TuningAssets::Shared();
    auto fill = [](auto*& cell, auto* shared, auto& own) {
        if (!cell) {
            cell = shared ? shared : &own;
        }
    };
    fill(staminaSO, tuning ? &tuning->staminaCell : nullptr, _ownStamina);
    fill(runningSO, tuning ? &tuning->runToggleCell : nullptr, _ownRunToggle);
    fill(hpSO, tuning ? &tuning->healthCell : nullptr, _ownHealth);
    fill(fastSpeedVariable, tuning ? &tuning->speedBoostCell : nullptr, _ownSpeedBoost);
    // The roster has no fallback of its own; if it is still missing, PickCharacter reports it and
    // refuses.
    if (!allPlayer && tuning) {
        allPlayer = &tuning->listPlayerSO();
    }
}

bool SC_FPSController::PickCharacter() {
    const int charId = GameData::charId;
    const auto count = allPlayer ? allPlayer->listPlayers.size() : 0;
    // A missing roster counts as 0 entries, so every id is refused before allPlayer is read. An
    // empty slot in the roster is refused as well.
    if (charId < 0 || static_cast<std::size_t>(charId) >= count || !allPlayer->listPlayers[charId]) {
        engine::Log::Error("SC_FPSController: no character " + std::to_string(charId) + " in a roster of " +
                           std::to_string(count) + "; the player stays off");
        return false;
    }
    playerConfig = allPlayer->listPlayers[charId];
    // The models share the roster's index: entry 2 of the roster uses control 2. A missing model
    // only earns a warning, since the animation calls check the pointer and the player can move
    // without one.
    if (static_cast<std::size_t>(charId) < playerAnimatorControls.size()) {
        playerAnimatorControl = playerAnimatorControls[charId];
    }
    if (auto* anim = playerAnimatorControl.get()) {
        anim->sceneObject().SetActive(true);
    } else {
        engine::Log::Warning("SC_FPSController: no model for character " + std::to_string(charId));
    }
    return true;
}

// ---- Hooks: where the round managers will be called once they are in the game; no-ops until then.

void SC_FPSController::PlayHitSounds() {
    // Like the hooks below that look up a manager, this one does nothing when no instance exists,
    // so the player also works in a scene without it.
    if (SimpleSoundManager* sounds = SimpleSoundManager::Instance.get()) {
        sounds->Hit();
        sounds->OOF();
    }
}
// The round UI stops the clock and schedules the revival offer.
void SC_FPSController::NotifyRoundUIOfDeath() {
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->OnPlayerDie();
    }
}
void SC_FPSController::NotifyRoundUIOfRevival() {
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->OnPlayerRevive();
    }
}
void SC_FPSController::ShowSpeedEffect() {
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->ShowSpeedy();
    }
}
void SC_FPSController::HideSpeedEffect() {
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->HideSPeedy();
    }
}
// The speed button's running-boost decoration ends with the boost.
void SC_FPSController::OfferSpeedBoostAgain() {
    if (RewardAdsController* rewards = RewardAdsController::instance.get()) {
        rewards->ShowDoubleSpeedAgain();
    }
}
// The player counts among the runners.
void SC_FPSController::TellAlliesOfDeath() {
    if (AllyManager* allies = AllyManager::instance.get()) {
        allies->AIDie();
    }
}
void SC_FPSController::TellAlliesOfRevival() {
    if (AllyManager* allies = AllyManager::instance.get()) {
        allies->AIRevive();
    }
}
// The level's nextbot registry listens (MapObjectManager: their sounds stop and come back).
void SC_FPSController::SilenceBots() {
    // Reaches the nextbots through an event on PlayerLookup, so the controller needs no reference
    // to them.
    PlayerLookup::OnPlayerDie().Invoke();
}
void SC_FPSController::ResumeBotSounds() {
    PlayerLookup::OnPlayerRevive().Invoke();
}
void SC_FPSController::ResumeRoundClock() {
    if (Timer* timer = Timer::instance.get()) {
        // Only lets the clock run on; the time it holds is not set here.
        timer->stopped = false;
    }
}
void SC_FPSController::HandOverCoin(engine::SceneObject& coin) {
    if (SpawnCoinController* coins = SpawnCoinController::instance.get()) {
        coins->CollectCoin(coin);
    }
}
