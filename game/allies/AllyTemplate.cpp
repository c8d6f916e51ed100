/*
 * Assembles a complete ally: a body capsule, an agent, the controller, one model per roster
 * character, two looping sounds and a nextbot sensor. The parts are joined by references set on
 * the controller, which its Start then uses to choose a body and size the sensor. AllyManager
 * calls Spawn inside an ObjectBatch, so everything is in place before the ally wakes. Without
 * tuning assets the ally keeps the controller's default figures and has no models.
 */
#include "game/allies/AllyTemplate.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/CharacterFigure.h"
#include "game/allies/AllyController.h"
#include "game/allies/AllySensorCollider.h"
#include "game/player/AnimatorControllers.h"
#include "game/player/PlayerAnimatorControl.h"
#include "game/state/GameAssets.h"
#include "game/state/GameLayers.h"
#include "game/state/GameTags.h"
#include "game/state/TuningAssets.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

engine::AudioEmitter& Emitter(SceneObject& parent, const char* name, const char* clip) {
    SceneObject& o = CreateObject(name, &parent.transform());
    auto& emitter = o.AddComponent<engine::AudioEmitter>();
    emitter.clip = engine::AudioClip::Load(GameAssets::Path(std::string("sounds/player/") + clip));
    emitter.loop = true;
    // The emitter is set to play as soon as it wakes but is disabled below, so it stays silent
    // until SetRunningSounds enables it.
    emitter.playOnAwake = true;
    emitter.positional = true;
    emitter.minDistance = AllyTemplate::SOUND_FULL_DISTANCE;
    emitter.SetEnabled(false); // the running states switch them on
    return emitter;
}

} // namespace

SceneObject& AllyTemplate::Spawn(glm::vec3 position, const TuningAssets* assets) {
    SceneObject& ally = CreateObject("Ally");
    // Nextbots find their prey by this tag, and Die replaces it so that they lose interest in the
    // body.
    ally.tag = std::string(GameTags::TAG_Ally);
    ally.transform().SetPosition(position);

    auto& body = ally.AddComponent<engine::CapsuleCollider>();
    body.radius = BODY_RADIUS;
    body.height = BODY_HEIGHT;
    // Raised by half the height, so the object's origin lies at the feet, where the agent moves it
    // along the floor.
    body.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);
    body.layer = GameLayers::RUNNER;

    auto& agent = ally.AddComponent<engine::NavAgent>();
    agent.radius = BODY_RADIUS;
    agent.height = BODY_HEIGHT;

    auto& controller = ally.AddComponent<AllyController>();
    controller.agent = agent;
    if (assets) {
        const AllyConfig& config = assets->allyConfig();
        controller.paetronRadius = config.paetronRadius;
        controller.searchRadius = config.searchRadius;
        controller.safeDistance = config.safeDistance;
        controller.distanceTolerance = config.distanceTolerance;
        // The same roster supplies the models below, so the index drawn in the controller's Start
        // finds the matching body.
        controller.allPlayers = &assets->listPlayerSO();

        SceneObject& bodies = CreateObject("Bodies", &ally.transform());
        // One entry is added to the controller's list per character, in roster order. Skipping a
        // character here would shift the later bodies against their records and give allies the
        // wrong speed for their looks.
        for (const PlayerConfig* character : assets->listPlayerSO().listPlayers) {
            SceneObject& model = CreateObject("Model " + character->id, &bodies.transform());
            model.AddComponent<engine::Animator>().runtimeAnimatorController = AnimatorControllers::Character();
            auto& figure = model.AddComponent<engine::CharacterFigure>();
            figure.motionStates = {AnimatorControllers::WALK_STATE, AnimatorControllers::RUN_STATE,
                                   AnimatorControllers::DIE_STATE};
            // A character without a picture keeps the figure's own default skin.
            if (!character->sprite.empty()) {
                figure.skin = engine::Texture::FromFile(GameAssets::Path(character->sprite));
            }
            controller.listPlayerAnimatorControl.emplace_back(&model.AddComponent<PlayerAnimatorControl>());
            // All models start hidden, and the controller's Start activates the one it draws.
            model.SetActive(false);
        }
    }

    SceneObject& sounds = CreateObject("Sounds", &ally.transform());
    controller.runAudioSource = Emitter(sounds, "Run", "run.wav");
    controller.breathRun = Emitter(sounds, "Breath Run", "breath_run.wav");

    // Its radius becomes searchRadius in the set-up.
    SceneObject& sensorObject = CreateObject("DetectBotSensor", &ally.transform());
    auto& sensor = sensorObject.AddComponent<engine::SphereCollider>();
    sensor.isTrigger = true;
    sensor.layer = GameLayers::ALLY_SENSE;
    sensor.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);
    // The sensor sits on a child object with its own collider, so the component that receives its
    // trigger events needs an explicit link back to the controller.
    sensorObject.AddComponent<AllySensorCollider>().allyController = controller;
    controller.detectBotCollider = sensor;
    return ally;
}
