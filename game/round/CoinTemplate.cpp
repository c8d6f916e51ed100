#include "game/round/CoinTemplate.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/round/CoinRotate.h"
#include "game/state/GameAssets.h"
#include "game/state/GameTags.h"

engine::SceneObject& CoinTemplate::Spawn(glm::vec3 floor) {
    engine::SceneObject& coin = engine::CreateObject("Coin");
    coin.tag = std::string(GameTags::TAG_COIN);
    coin.transform().SetPosition(floor + glm::vec3(0.0f, HEIGHT, 0.0f));
    coin.AddComponent<CoinRotate>().rotateSpeed = 120.0f;
    auto& touch = coin.AddComponent<engine::SphereCollider>();
    touch.radius = PICKUP_RADIUS;

    // The disc stands on its edge: an upright cylinder turned a quarter about x, on a child so the
    // spin about the vertical stays the coin's own.
    engine::SceneObject& disc = engine::CreateObject("Disc", &coin.transform());
    disc.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    static const auto mesh = engine::Mesh::Cylinder(RADIUS, THICKNESS, 32);
    auto& look = disc.AddComponent<engine::MeshRenderer>();
    look.mesh = mesh;
    look.texture = std::string(GameAssets::UI_TEXTURES) + "/coin.png";
    return coin;
}
