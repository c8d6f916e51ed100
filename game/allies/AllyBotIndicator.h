#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Image;
class SceneObject;
class UIRect;
} // namespace engine

class AllyController;

// One HUD marker over an ally's head, shown only while a wall stands between the camera and the
// ally and the ally is in front of the camera. It grows and becomes more opaque as the ally comes
// closer, and shows the death picture once the ally is dead. Its rect is pinned to the bottom-left
// corner of a full-screen parent.
class AllyBotIndicator : public engine::Component {
public:
    // The marker's picture at scale 1, in pixels.
    static constexpr float BASE_SIZE = 64.0f;
    // Over the ally's head.
    static constexpr float HEAD_HEIGHT = 1.5f;
    // The wall test aims at the ally's chest, not its feet: a ray to the feet runs along the
    // floor and would find it between.
    static constexpr float AIM_HEIGHT = 1.0f;
    // The wall test's reach.
    static constexpr float MAX_RAY_DISTANCE = 100.0f;

    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::UIRect> rect;
    engine::Ref<engine::Image> img;
    float minOpacity = 0.35f;
    float maxOpacity = 1.0f;
    float minSize = 0.45f;
    float maxSize = 1.0f;
    // The fade starts at minDistance and spans maxDistance beyond it.
    float minDistance = 4.0f;
    float maxDistance = 36.0f;
    std::uint32_t wallLayerMask = 1u;
    std::string dieSprite = "ally_dead";
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;

    // Follows this ally and switches to the death picture when it dies.
    void SetTarget(AllyController& ally);
    void OnDeath();
    bool HasWallBetweenPlayerAndTarget() const;

    // C lies strictly between the planes through A and through B perpendicular to AB; false when
    // any of the vectors involved has no length.
    static bool IsCBetweenAB(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // 0 at minDistance or nearer, 1 at minDistance + maxDistance or farther. With no span (maxDistance
    // 0) it steps from 0 to 1 just past minDistance.
    static float DistanceFraction(float distance, float minDistance, float maxDistance);

    struct Look {
        float scale;
        float alpha;
    };
    // The marker's scale and alpha for an ally at this distance from the camera.
    Look LookAt(float distance) const;
};
