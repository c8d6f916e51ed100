/*
 * Sets up a playable scene for player tests and takes it down again, global state included. The
 * constructor installs the tuning first, then the trace observer, the engine systems and finally
 * the scene objects; a tuning failure stops it early, with the reason in error and the handles
 * unset. A test therefore checks error, adjusts the player, calls Begin, then advances world and
 * reads the handles, the health and stamina values or the collected trace events.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UISystem.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/player/CamAnimatorControl.h"
#include "game/player/KnockBack.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/level/LevelData.h"
#include "game/player/PlayerTemplate.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"
#include "support/ShippedTuning.h"
#include "support/TestWorld.h"

// A flat floor (top at y = 0) and the level's player as PlayerTemplate builds it, with handles on
// its parts: mover, knock-back, the HUD's stick, "Jump" button, run button, sensitivity slider and labels, the
// four footstep and breath emitters, torch, camera pivot, rig, the three cameras and the models.
// The player starts on the first frame; set fields on it before calling Begin().
class PlayerWorld {
public:
    // Screen spots of the template's HUD on the default 1280 × 720 screen (origin bottom-left).
    static inline const glm::vec2 SCREEN{1280.0f, 720.0f};
    // The stick's offsets run from the bottom-left corner, so their midpoint is already a screen
    // position.
    static inline const glm::vec2 STICK_CENTRE = (PlayerTemplate::STICK_MIN + PlayerTemplate::STICK_MAX) * 0.5f;
    // The jump button's offsets run from the bottom-right corner: x is added to 1280 and y to 0.
    static inline const glm::vec2 JUMP_BUTTON =
        glm::vec2(SCREEN.x, 0.0f) + (PlayerTemplate::JUMP_MIN + PlayerTemplate::JUMP_MAX) * 0.5f;
    // The slider's offsets run from the top-right corner, so the midpoint is added to both 1280
    // and 720.
    static inline const glm::vec2 SLIDER_MIDDLE = SCREEN + (PlayerTemplate::SLIDER_MIN + PlayerTemplate::SLIDER_MAX) * 0.5f;
    static inline const glm::vec2 OPEN_SCREEN{640, 360};

    PlayerWorld() {
        error = InstallShippedTuning(store, tuning);
        // The object still counts as constructed after this return, so the destructor runs and
        // undoes the partial setup.
        if (!error.empty()) {
            return;
        }
        // Installed before anything is spawned, so events raised while the scene is built are kept
        // too.
        engine::Trace::SetObserver([this](const nlohmann::json& e) { events.push_back(e); });

        world.engine.AddSystem(input);
        world.engine.AddSystem(ui);
        world.engine.AddSystem(physics);
        world.engine.AddSystem(audio);

        // Held until the constructor returns, so the manager, floor and player are enabled
        // together, after BuildPlayer has collected its handles.
        engine::ObjectBatch batch;
        AddGlobalGameManager(tuning.get());
        BuildFloor();
        BuildPlayer();
    }

    ~PlayerWorld() {
        // The observer captures this and writes to events, so it must be gone before the members
        // are destroyed.
        engine::Trace::SetObserver(nullptr);
        // The time scale is global; a test that changed it would otherwise alter the speed of the
        // next one.
        engine::Time::SetTimeScale(1.0f);
        // Objects are unloaded while the shared tuning and settings are still installed, so
        // teardown code can still reach them; the shared pointers are cleared only afterwards.
        world.engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
        engine::SettingsStore::SetShared(nullptr);
        GameData::ResetSelections();
    }

    // Starts the player and lets it settle on the floor.
    void Begin() { world.Frames(10); }

    // The horizontal distance the player covers in the next frame.
    float NextFrameTravel() {
        // The call itself advances the world, so two calls measure two successive frames. Height
        // is left out: a move of (0.3, 0.2, 0.4) counts as 0.5.
        const glm::vec3 before = player->transform().position();
        world.Frame();
        const glm::vec3 after = player->transform().position();
        return glm::length(glm::vec2(after.x - before.x, after.z - before.z));
    }

    // These three read live values through player, so they need a world whose error is empty.
    const PlayerConfig& character() const { return *player->playerConfig; }
    float health() const { return player->hpSO->value; }
    float stamina() const { return player->staminaSO->value; }

    // The trace events of one type, in order.
    std::vector<nlohmann::json> Events(std::string_view type) const {
        // The result holds copies, which stay valid when events grows or is cleared. Each event
        // must have a "type" key, since the lookup on a const object cannot add one.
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

    // The handles from here on are borrowed: they do not keep their objects alive and must not be
    // used after those are destroyed.
    SC_FPSController* player = nullptr;
    KnockBack* knockBack = nullptr;
    engine::CharacterMover* mover = nullptr;
    engine::Joystick* stick = nullptr;
    engine::TouchButton* jumpButton = nullptr;
    ToggleButtonInputUI* runToggle = nullptr;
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
        // Half the height is 0.5, which with the centre at y = -0.5 puts the top at 0. The floor
        // reaches 200 units from the origin along x and z.
        box.size = {400, 1, 400};
        box.isStatic = true;
    }

    // The level's own player, on the floor at the origin facing +z.
    void BuildPlayer() {
        LevelData level;
        // Slightly above the floor, so the player has 0.1 to drop during Begin's ten frames.
        level.playerStart = {0, 0.1f, 0};
        engine::SceneObject& body = PlayerTemplate::Spawn(level, tuning.get());
        player = body.GetComponent<SC_FPSController>();
        mover = body.GetComponent<engine::CharacterMover>();
        knockBack = body.GetComponent<KnockBack>();
        stick = player->joystick.get();
        // This button and the run toggle are found by object name and used without a null check,
        // so renaming either in the template means changing it here.
        jumpButton = engine::FindObject("Jump Button")->GetComponent<engine::TouchButton>();
        runToggle = engine::FindObject("Run Toggle")->GetComponent<ToggleButtonInputUI>();
        slider = player->sliderDragSensity.get();
        sensitivityText = player->txtDragSensity.get();
        fingerText = player->fingerIdTxt.get();
        // The order gives each emitter its index and must match the list beside the field: index
        // 2, for example, is the walking breath.
        emitters = {player->walkAudioSource.get(), player->runAudioSource.get(), player->breathWalk.get(),
                    player->breathRun.get()};
        pivot = player->playerCamera.get();
        rig = &player->camAnimatorControl->sceneObject();
        fpsCam = player->fpsCam.get();
        tpsCam = player->tpsCam.get();
        topdownCam = player->topdownCam.get();
        dieCamera = player->dieCamera.get();
        redAlert = player->redAlert.get();
        flashLight = player->flashLight.get();
        for (const auto& model : player->playerAnimatorControls) {
            models.push_back(model.get());
        }
    }
};
