#include "game/player/PlayerTemplate.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterFigure.h"
#include "engine/render/Lighting.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"
#include "game/hud/AutoHideObject.h"
#include "game/hud/HudTemplate.h"
#include "game/level/LevelData.h"
#include "game/player/AnimatorControllers.h"
#include "game/player/CamAnimatorControl.h"
#include "game/player/DistanceMeter.h"
#include "game/player/KnockBack.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/player/ComfortSettingsApplier.h"
#include "game/player/RunCamera.h"
#include "game/player/RunToggleKey.h"
#include "game/player/SC_FPSController.h"
#include "game/player/TPSCamera.h"
#include "game/player/TopDownCamera.h"
#include "game/state/GameAssets.h"
#include "game/state/GameLayers.h"
#include "game/state/GameTags.h"
#include "game/state/TuningAssets.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

constexpr float EYE_HEIGHT = 1.65f;

// A HUD element anchored to a corner of the screen, `min`/`max` in pixels from that anchor.
engine::AudioEmitter& Emitter(SceneObject& parent, const char* name, const char* clip) {
    SceneObject& o = CreateObject(name, &parent.transform());
    auto& emitter = o.AddComponent<engine::AudioEmitter>();
    emitter.clip = engine::AudioClip::Load(GameAssets::Path(std::string("sounds/player/") + clip));
    emitter.loop = true;
    emitter.playOnAwake = true;
    emitter.SetEnabled(false); // the movement states switch them on
    return emitter;
}

// A small grey number at the right of its rect, with `caption` at the left; the number's label.
engine::Label& DiagnosticLabel(SceneObject& o, const char* caption) {
    constexpr glm::vec4 GREY{0.8f, 0.8f, 0.8f, 0.7f};
    SceneObject& text = CreateObject("Caption", &o.transform());
    text.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& captionLabel = text.AddComponent<engine::Label>();
    captionLabel.text = caption;
    captionLabel.fontSize = 16.0f;
    captionLabel.color = GREY;
    captionLabel.align = engine::TextAlign::Left;
    auto& label = o.AddComponent<engine::Label>();
    label.richText = true;
    label.fontSize = 16.0f;
    label.color = GREY;
    label.align = engine::TextAlign::Right;
    return label;
}

engine::Camera& AddCamera(SceneObject& o, float fov, float depth) {
    auto& camera = o.AddComponent<engine::Camera>();
    camera.fieldOfView = fov;
    camera.depth = depth;
    return camera;
}

} // namespace

SceneObject& PlayerTemplate::Spawn(const LevelData& level, TuningAssets* assets) {
    SceneObject& player = CreateObject("Player");
    player.tag = std::string(GameTags::TAG_PLAYER);
    player.transform().SetPosition(level.playerStart);
    player.transform().SetEulerAngles({0.0f, level.playerYaw, 0.0f});

    auto& mover = player.AddComponent<engine::CharacterMover>();
    mover.height = 1.8f;
    mover.radius = 0.4f;
    mover.center = {0.0f, 0.9f, 0.0f};
    mover.layer = GameLayers::RUNNER;
    auto& knock = player.AddComponent<KnockBack>();
    knock.pushForce = 20.0f;
    knock.decayRate = 5.0f;
    player.AddComponent<DistanceMeter>();
    // The nextbots' voices are heard from the body, whichever camera shows the round.
    player.AddComponent<engine::AudioListener>();
    auto& fps = player.AddComponent<SC_FPSController>();
    player.AddComponent<ComfortSettingsApplier>();

    // First-person rig: pivot (tilts) > camera rig (animated sway) > camera (zoom and bob) > torch.
    SceneObject& pivot = CreateObject("Camera Pivot", &player.transform());
    pivot.transform().SetLocalPosition({0.0f, EYE_HEIGHT, 0.0f});
    SceneObject& rig = CreateObject("Camera Rig", &pivot.transform());
    rig.AddComponent<engine::Animator>().runtimeAnimatorController = AnimatorControllers::CameraRig();
    auto& rigControl = rig.AddComponent<CamAnimatorControl>();
    SceneObject& fpsCamera = CreateObject("FPS Camera", &rig.transform());
    fpsCamera.tag = "MainCamera";
    auto& camera = AddCamera(fpsCamera, 60.0f, 2.0f);
    auto& run = fpsCamera.AddComponent<RunCamera>();
    run.cam = camera;
    run.walkingFOV = 60.0f;
    run.runningFOV = 72.0f;
    run.changeSpeed = 30.0f;
    run.walkingShakeSpeed = 9.0f;
    run.walkingShakeBienDo = 0.025f;
    run.isRunning = [] {
        const SC_FPSController* p = SC_FPSController::instance.get();
        return p && p->currState == CharacterState::RUNNING;
    };
    SceneObject& torch = CreateObject("Flashlight", &fpsCamera.transform());
    auto& spot = torch.AddComponent<engine::SpotLight>();
    spot.color = {1.0f, 0.95f, 0.85f};
    spot.range = 22.0f;
    spot.spotAngle = 55.0f;
    torch.SetActive(false); // SetFlashLight switches it on

    // Third person (also the death view) sits below the first person in depth, so the first-person
    // view wins while both are live.
    SceneObject& tps = CreateObject("TPS Camera");
    auto& tpsCamera = AddCamera(tps, 60.0f, 1.0f);
    tpsCamera.SetEnabled(false);
    auto& follow = tps.AddComponent<TPSCamera>();
    follow.player = player;
    follow.distance = 4.0f;
    follow.height = 2.5f;
    follow.cameraSpeed = 4.0f;
    follow.rotSpeed = 4.0f;
    SceneObject& top = CreateObject("TopDown Camera");
    engine::Camera& topCamera = AddCamera(top, 60.0f, 3.0f);
    auto& overhead = top.AddComponent<TopDownCamera>();
    overhead.target = player;
    overhead.offset = {0.0f, 22.0f, 0.0f};
    // Looking straight down, the near plane is a level cut: roofs, ceilings and the floor above
    // the player fall away, walls show from that height down.
    topCamera.nearClipPlane = overhead.offset.y - TOP_VIEW_CUT;
    top.SetActive(false);
    SceneObject& dieCamera = CreateObject("Die Camera");
    dieCamera.SetActive(false);

    // One model per roster entry; the player's start shows the chosen one.
    SceneObject& models = CreateObject("Models", &player.transform());
    if (assets) {
        for (const PlayerConfig* character : assets->listPlayerSO().listPlayers) {
            SceneObject& model = CreateObject("Model " + character->id, &models.transform());
            model.AddComponent<engine::Animator>().runtimeAnimatorController = AnimatorControllers::Character();
            auto& figure = model.AddComponent<engine::CharacterFigure>();
            figure.motionStates = {AnimatorControllers::WALK_STATE, AnimatorControllers::RUN_STATE,
                                   AnimatorControllers::DIE_STATE};
            if (!character->sprite.empty()) {
                figure.skin = engine::Texture::FromFile(GameAssets::Path(character->sprite));
            }
            fps.playerAnimatorControls.emplace_back(&model.AddComponent<PlayerAnimatorControl>());
            model.SetActive(false);
        }
        fps.allPlayer = &assets->listPlayerSO();
        fps.staminaSO = &assets->staminaCell;
        fps.runningSO = &assets->runToggleCell;
        fps.hpSO = &assets->healthCell;
        fps.fastSpeedVariable = &assets->speedBoostCell;
    }

    SceneObject& sounds = CreateObject("Sounds", &player.transform());
    fps.walkAudioSource = Emitter(sounds, "Walk", "walk.wav");
    fps.runAudioSource = Emitter(sounds, "Run", "run.wav");
    fps.breathWalk = Emitter(sounds, "Breath Walk", "breath_walk.wav");
    fps.breathRun = Emitter(sounds, "Breath Run", "breath_run.wav");

    // HUD: the stick bottom left, the look area is the bare screen, buttons bottom right.
    SceneObject& hud = CreateObject("HUD");
    hud.AddComponent<engine::Canvas>();
    HudTemplate::AddBlood(hud, fps);
    // The controls a death hides: stick, jump and run. A group without a rect of its own, so its
    // widgets are pinned to the screen.
    SceneObject& controls = CreateObject("Controls", &hud.transform());
    SceneObject& stick = CreateObject("Joystick", &controls.transform());
    engine::UIRect::AddPinned(stick, {0.0f, 0.0f}, STICK_MIN, STICK_MAX);
    stick.AddComponent<engine::Image>().sprite = "joystick_base";
    auto& joystick = stick.AddComponent<engine::Joystick>();
    SceneObject& jump = CreateObject("Jump Button", &controls.transform());
    engine::UIRect::AddPinned(jump, {1.0f, 0.0f}, JUMP_MIN, JUMP_MAX);
    jump.AddComponent<engine::Image>().sprite = "icon_jump";
    jump.AddComponent<engine::TouchButton>().buttonName = "Jump";
    SceneObject& runButton = CreateObject("Run Toggle", &controls.transform());
    engine::UIRect::AddPinned(runButton, {1.0f, 0.0f}, RUN_MIN, RUN_MAX);
    runButton.AddComponent<engine::Image>().sprite = "icon_run";
    HudTemplate::AddRunButton(runButton, fps);
    runButton.AddComponent<RunToggleKey>(); // Left Shift, held to run
    SceneObject& slider = CreateObject("Sensitivity", &hud.transform());
    engine::UIRect::AddPinned(slider, {1.0f, 1.0f}, SLIDER_MIN, SLIDER_MAX);
    auto& sensitivity = slider.AddComponent<engine::Slider>();
    sensitivity.minValue = 5.0f;
    sensitivity.maxValue = 80.0f;
    // The two diagnostic numbers are small, grey and captioned, so nobody reads them as a score.
    SceneObject& caption = CreateObject("Sensitivity Label", &hud.transform());
    engine::UIRect::AddPinned(caption, {1.0f, 1.0f}, {-360.0f, -110.0f}, {-60.0f, -86.0f}).raycastTarget = false;
    auto& captionLabel = DiagnosticLabel(caption, "Look sensitivity");
    SceneObject& finger = CreateObject("Finger Label", &hud.transform());
    engine::UIRect::AddPinned(finger, {0.0f, 1.0f}, FINGER_MIN, FINGER_MAX).raycastTarget = false;
    auto& fingerLabel = DiagnosticLabel(finger, "Look finger");
    SceneObject& blood = CreateObject("Red Alert", &hud.transform());
    auto& bloodRect = blood.AddComponent<engine::UIRect>();
    bloodRect.raycastTarget = false;
    auto& bloodImage = blood.AddComponent<engine::Image>();
    bloodImage.sprite = "red_alert";
    bloodImage.color = {1.0f, 1.0f, 1.0f, 0.8f};
    blood.AddComponent<AutoHideObject>().hideAfter = RED_FLASH_SECONDS;
    blood.SetActive(false);
    HudTemplate::AddBars(hud, fps);

    fps.playerCamera = pivot;
    fps.joystick = joystick;
    fps.sliderDragSensity = sensitivity;
    fps.txtDragSensity = captionLabel;
    fps.fingerIdTxt = fingerLabel;
    fps.flashLight = torch;
    fps.runCamera = run;
    fps.camAnimatorControl = rigControl;
    fps.redAlert = blood;
    fps.tpsCam = tpsCamera;
    fps.fpsCam = fpsCamera;
    fps.topdownCam = top;
    fps.dieCamera = dieCamera;
    HudTemplate::AddDeathView(fps);
    return player;
}
