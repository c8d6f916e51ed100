#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/player/AnimatorControllers.h"
#include "game/player/CamAnimatorControl.h"
#include "game/player/KnockBack.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/player/RunCamera.h"
#include "game/player/SC_FPSController.h"
#include "game/player/TPSCamera.h"
#include "game/player/TopDownCamera.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"
#include "support/TestWorld.h"

// A flat floor (top at y = 0) and a player wired the way a level wires it: mover, knock-back, the
// round HUD's stick, "Jump" button, sensitivity slider and labels, four footstep and breath
// emitters, torch, camera pivot, rig and the three cameras, and one model per roster entry.
// The player starts on the first frame; set fields on it before calling Begin().
class PlayerWorld {
public:
    // Screen spots (1280 × 720, origin bottom-left).
    static constexpr glm::vec2 STICK_CENTRE{140, 140};
    static constexpr glm::vec2 JUMP_BUTTON{1170, 110};
    static constexpr glm::vec2 SLIDER_MIDDLE{640, 670};
    static constexpr glm::vec2 OPEN_SCREEN{640, 360};

    PlayerWorld() {
        GameData::ResetSelections();
        engine::SettingsStore::SetShared(&store);
        auto loaded = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
        if (!loaded) {
            error = loaded.error();
            return;
        }
        tuning = std::move(loaded.value());
        TuningAssets::SetShared(tuning.get());
        engine::Trace::SetObserver([this](const nlohmann::json& e) { events.push_back(e); });

        world.engine.AddSystem(input);
        world.engine.AddSystem(ui);
        world.engine.AddSystem(physics);
        world.engine.AddSystem(audio);

        engine::ObjectBatch batch;
        AddGlobalGameManager(tuning.get());
        BuildFloor();
        BuildHud();
        BuildPlayer();
    }

    ~PlayerWorld() {
        engine::Trace::SetObserver(nullptr);
        engine::Time::SetTimeScale(1.0f);
        world.engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
        engine::SettingsStore::SetShared(nullptr);
        GameData::ResetSelections();
    }

    // Starts the player and lets it settle on the floor.
    void Begin() { world.Frames(10); }

    // The horizontal distance the player covers in the next frame.
    float NextFrameTravel() {
        const glm::vec3 before = player->transform().position();
        world.Frame();
        const glm::vec3 after = player->transform().position();
        return glm::length(glm::vec2(after.x - before.x, after.z - before.z));
    }

    const PlayerConfig& character() const { return *player->playerConfig; }
    float health() const { return player->hpSO->value; }
    float stamina() const { return player->staminaSO->value; }

    // The trace events of one type, in order.
    std::vector<nlohmann::json> Events(std::string_view type) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : events) {
            if (e["type"] == type) {
                found.push_back(e);
            }
        }
        return found;
    }

    std::string error;
    engine::SettingsStore store;
    std::unique_ptr<TuningAssets> tuning;
    std::vector<nlohmann::json> events;

    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::PhysicsWorld physics;
    engine::AudioSystem audio;
    engine::ScriptedInput fingers;

    SC_FPSController* player = nullptr;
    KnockBack* knockBack = nullptr;
    engine::CharacterMover* mover = nullptr;
    engine::Joystick* stick = nullptr;
    engine::TouchButton* jumpButton = nullptr;
    engine::Slider* slider = nullptr;
    engine::Label* sensitivityText = nullptr;
    engine::Label* fingerText = nullptr;
    std::vector<engine::AudioEmitter*> emitters; // walk, run, breath walk, breath run
    engine::SceneObject* pivot = nullptr;
    engine::SceneObject* rig = nullptr;
    engine::SceneObject* fpsCam = nullptr;
    engine::Camera* tpsCam = nullptr;
    engine::SceneObject* topdownCam = nullptr;
    engine::SceneObject* dieCamera = nullptr;
    engine::SceneObject* redAlert = nullptr;
    engine::SceneObject* flashLight = nullptr;
    std::vector<PlayerAnimatorControl*> models;

private:
    void BuildFloor() {
        engine::SceneObject& floor = engine::CreateObject("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        auto& box = floor.AddComponent<engine::BoxCollider>();
        box.size = {400, 1, 400};
        box.isStatic = true;
    }

    template <typename T> T& Widget(engine::SceneObject& canvas, const char* name, glm::vec2 min, glm::vec2 max) {
        engine::SceneObject& o = engine::CreateObject(name, &canvas.transform());
        auto& rect = o.AddComponent<engine::UIRect>();
        rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
        rect.offsetMin = min;
        rect.offsetMax = max;
        return o.AddComponent<T>();
    }

    void BuildHud() {
        engine::SceneObject& canvas = engine::CreateObject("HUD");
        canvas.AddComponent<engine::Canvas>(); // the whole screen; no rect of its own, or it would cover everything
        stick = &Widget<engine::Joystick>(canvas, "Joystick", STICK_CENTRE - 100.0f, STICK_CENTRE + 100.0f);
        jumpButton = &Widget<engine::TouchButton>(canvas, "Jump", JUMP_BUTTON - 70.0f, JUMP_BUTTON + 70.0f);
        jumpButton->buttonName = "Jump";
        slider = &Widget<engine::Slider>(canvas, "Sensitivity", SLIDER_MIDDLE - glm::vec2(200, 30),
                                         SLIDER_MIDDLE + glm::vec2(200, 30));
        slider->minValue = 10.0f;
        slider->maxValue = 90.0f;
        sensitivityText = &Widget<engine::Label>(canvas, "SensitivityText", {860, 640}, {960, 700});
        fingerText = &Widget<engine::Label>(canvas, "FingerId", {20, 660}, {120, 700});
    }

    engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name, bool active = true) {
        engine::SceneObject& o = engine::CreateObject(name, &parent.transform());
        o.SetActive(active);
        return o;
    }

    void BuildPlayer() {
        engine::SceneObject& body = engine::CreateObject("Player");
        body.tag = "Player";
        body.transform().SetPosition({0, 0.1f, 0});
        mover = &body.AddComponent<engine::CharacterMover>();
        knockBack = &body.AddComponent<KnockBack>();
        knockBack->pushForce = 20.0f;
        knockBack->decayRate = 5.0f;
        player = &body.AddComponent<SC_FPSController>();
        player->joystick = stick;
        player->sliderDragSensity = slider;
        player->txtDragSensity = sensitivityText;
        player->fingerIdTxt = fingerText;
        player->staminaSO = &tuning->staminaCell;
        player->runningSO = &tuning->runToggleCell;
        player->hpSO = &tuning->healthCell;
        player->fastSpeedVariable = &tuning->speedBoostCell;
        player->allPlayer = &tuning->listPlayerSO();

        pivot = &Child(body, "CameraPivot");
        pivot->transform().SetLocalPosition({0, 1.6f, 0});
        player->playerCamera = pivot;
        rig = &Child(*pivot, "CameraRig");
        rig->AddComponent<engine::Animator>().runtimeAnimatorController = AnimatorControllers::CameraRig();
        auto& camAnim = rig->AddComponent<CamAnimatorControl>();
        player->camAnimatorControl = camAnim;
        fpsCam = &Child(*rig, "FPSCamera");
        fpsCam->tag = "MainCamera";
        fpsCam->AddComponent<engine::Camera>();
        auto& runCamera = fpsCam->AddComponent<RunCamera>();
        runCamera.isRunning = [] { return SC_FPSController::instance && SC_FPSController::instance->IsRunning(); };
        player->runCamera = runCamera;
        player->fpsCam = fpsCam;

        flashLight = &Child(body, "Flashlight", false);
        player->flashLight = flashLight;
        for (const char* name : {"WalkSteps", "RunSteps", "BreathWalk", "BreathRun"}) {
            auto& emitter = Child(body, name).AddComponent<engine::AudioEmitter>();
            emitter.loop = true;
            emitter.playOnAwake = true;
            emitter.SetEnabled(false);
            emitters.push_back(&emitter);
        }
        player->walkAudioSource = emitters[0];
        player->runAudioSource = emitters[1];
        player->breathWalk = emitters[2];
        player->breathRun = emitters[3];

        engine::SceneObject& modelRoot = Child(body, "Models");
        for (std::string_view id : TuningAssets::PLAYER_ROSTER) {
            engine::SceneObject& model = Child(modelRoot, std::string(id), false);
            model.AddComponent<engine::Animator>().runtimeAnimatorController = AnimatorControllers::Character();
            models.push_back(&model.AddComponent<PlayerAnimatorControl>());
            player->playerAnimatorControls.push_back(models.back());
        }

        engine::SceneObject& tps = engine::CreateObject("TPSCamera");
        tpsCam = &tps.AddComponent<engine::Camera>();
        tpsCam->SetEnabled(false);
        tps.AddComponent<TPSCamera>().player = body;
        player->tpsCam = tpsCam;
        topdownCam = &engine::CreateObject("TopDownCamera");
        topdownCam->AddComponent<engine::Camera>();
        topdownCam->AddComponent<TopDownCamera>().target = body;
        topdownCam->SetActive(false);
        player->topdownCam = topdownCam;
        dieCamera = &engine::CreateObject("DieCamera");
        dieCamera->AddComponent<engine::Camera>();
        dieCamera->SetActive(false);
        player->dieCamera = dieCamera;
        redAlert = &engine::CreateObject("RedAlert");
        redAlert->SetActive(false);
        player->redAlert = redAlert;
    }
};
