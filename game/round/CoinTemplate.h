#pragma once

#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}

// The coin: a gold disc standing on its edge at chest height above a spawn point, tagged "Coin",
// spinning, with a solid sphere the player's body runs into (that touch collects it).
class CoinTemplate {
public:
    static constexpr float RADIUS = 0.35f;
    static constexpr float THICKNESS = 0.08f;
    // Above the spawn point, which is on the floor.
    static constexpr float HEIGHT = 1.0f;
    // The touch sphere: a little wider than the disc, so a body brushing past picks it up.
    static constexpr float PICKUP_RADIUS = 0.55f;

    // A coin at the spawn point `floor`, with no rotation.
    static engine::SceneObject& Spawn(glm::vec3 floor);
};
