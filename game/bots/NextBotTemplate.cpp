/*
 * Assembles a nextbot in code: a root object with body, agent, face, voice and controller, then
 * two child objects whose triggers report to that controller. The order follows the references:
 * the agent exists before the controller that takes it, and the controller before the sensor and
 * hit box that point to it. The parts are new for each call except the material, which the copies
 * share, so a texture put on it shows on all of them.
 */
#include "game/bots/NextBotTemplate.h"

#include <string>

#include "engine/audio/AudioEmitter.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Billboard.h"
#include "game/bots/BaseBotController.h"
#include "game/bots/BotAudioPlayer.h"
#include "game/bots/BotHitBox.h"
#include "game/bots/BotSensorCollider.h"
#include "game/state/GameTags.h"
#include "game/state/GameLayers.h"

engine::SceneObject& NextBotTemplate::Spawn(glm::vec3 position, bool isRandomBot) {
    engine::SceneObject& bot = engine::CreateObject("NextBot");
    bot.tag = std::string(GameTags::TAG_BOT);
    bot.transform().SetPosition(position);

    auto& body = bot.AddComponent<engine::CapsuleCollider>();
    body.radius = BODY_RADIUS;
    body.height = BODY_HEIGHT;
    // Raised by half the height, 1.0, so the object's position marks the feet and not the middle
    // of the body.
    body.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);
    body.layer = GameLayers::BOT_BODY;

    auto& agent = bot.AddComponent<engine::NavAgent>();
    // The same measures as the capsule, so the agent plans for the space the body really takes.
    agent.radius = BODY_RADIUS;
    agent.height = BODY_HEIGHT;

    auto& face = bot.AddComponent<engine::Billboard>();
    face.material = SharedMaterial();
    face.size = glm::vec2(FACE_SIZE);

    // The monster's clip comes with its record; BotAudioPlayer starts and stops it. The voice is
    // heard from the player's side and fades with distance; whether it plays at all is still the
    // player's distance rule in BotAudioPlayer.
    auto& voice = bot.AddComponent<engine::AudioEmitter>();
    voice.loop = true;
    voice.positional = true;
    // Full volume at 2 means half at 4 and a quarter at 8.
    voice.minDistance = VOICE_FULL_DISTANCE;
    bot.AddComponent<BotAudioPlayer>();

    auto& controller = bot.AddComponent<BaseBotController>();
    controller.distanceTolerance = DISTANCE_TOLERANCE;
    controller.isRandomBot = isRandomBot;
    controller.agent = agent;

    // Its radius becomes the record's searchRadius in the set-up.
    engine::SceneObject& sensorObject = engine::CreateObject("DetectPlayerSensor", &bot.transform());
    auto& sensor = sensorObject.AddComponent<engine::SphereCollider>();
    // A trigger reports overlaps without blocking movement. Both triggers use the BOT_SENSE layer,
    // apart from the solid body's BOT_BODY.
    sensor.isTrigger = true;
    sensor.layer = GameLayers::BOT_SENSE;
    sensor.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);
    sensorObject.AddComponent<BotSensorCollider>().botController = controller;
    // The link runs both ways: the sensor reports to the controller, and the controller needs the
    // sphere to set its radius.
    controller.detectPlayerSensor = sensor;

    engine::SceneObject& hitObject = engine::CreateObject("HitBox", &bot.transform());
    auto& hitBox = hitObject.AddComponent<engine::BoxCollider>();
    hitBox.isTrigger = true;
    hitBox.layer = GameLayers::BOT_SENSE;
    // Half the width is 0.7 against a body radius of 0.5, so the box reaches 0.2 beyond the
    // capsule at each side.
    hitBox.size = glm::vec3(HIT_BOX_WIDTH, BODY_HEIGHT, HIT_BOX_WIDTH);
    hitBox.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);
    hitObject.AddComponent<BotHitBox>().botController = controller;
    return bot;
}

const std::shared_ptr<engine::Material>& NextBotTemplate::SharedMaterial() {
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid, and textures set on it outlast any single nextbot.
    static const auto material = std::make_shared<engine::Material>("Billboard", "NextBot");
    return material;
}
