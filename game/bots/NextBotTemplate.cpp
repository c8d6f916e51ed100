#include "game/bots/NextBotTemplate.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/bots/BaseBotController.h"
#include "game/state/GameTags.h"

engine::SceneObject& NextBotTemplate::Spawn(glm::vec3 position, bool isRandomBot) {
    engine::SceneObject& bot = engine::CreateObject("NextBot");
    bot.tag = std::string(GameTags::TAG_BOT);
    bot.transform().SetPosition(position);

    auto& body = bot.AddComponent<engine::CapsuleCollider>();
    body.radius = BODY_RADIUS;
    body.height = BODY_HEIGHT;
    body.center = glm::vec3(0.0f, BODY_HEIGHT * 0.5f, 0.0f);

    auto& agent = bot.AddComponent<engine::NavAgent>();
    agent.radius = BODY_RADIUS;
    agent.height = BODY_HEIGHT;

    auto& controller = bot.AddComponent<BaseBotController>();
    controller.distanceTolerance = DISTANCE_TOLERANCE;
    controller.isRandomBot = isRandomBot;
    controller.agent = agent;
    return bot;
}
