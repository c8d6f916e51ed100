#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

// A one-way barrier: the first collider into its trigger shuts it for good, by growing a solid
// panel upwards over `timeClose` seconds. Whoever is in the doorway when it shuts (the one who shut
// it first of all) goes on through, from either side; whoever comes later is stopped. While closed,
// its passage is cut from the navigation mesh so agents plan around it.
class Door : public engine::Component {
public:
    // The local scale of the shut door; the blocker and the panel are built for it.
    static constexpr glm::vec3 CLOSED_SCALE{10.0f, 10.0f, 1.0f};
    // How near the panel a body still counts as in the doorway: more than a mover's skin, so one let
    // go of is clear of the panel.
    static constexpr float DOORWAY_MARGIN = 0.1f;

    float timeClose = 1.0f;
    bool closed = false;
    engine::Ref<engine::BoxCollider> triggerCollider;
    engine::Ref<engine::BoxCollider> collisionCollider;
    // The navigation volume of this doorway; -1 when it has none.
    int navVolume = -1;

    void OnTriggerEnter(engine::Collider& other) override;
    // Closes without marking the door as triggered.
    void Close();
    engine::Routine IEClose();

    // The space of the shut panel in world space, grown by `margin` on every side.
    struct Box {
        glm::vec3 center{0.0f};
        glm::vec3 halfExtents{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    Box Doorway(float margin = 0.0f) const;

private:
    // Lets everything solid in the doorway, and the one who shut it, through the blocker.
    void LetThroughWhoIsInside();
    // Stops letting through those that have left the doorway.
    void LetGoOfThoseOutside();
    // Moves those still in the doorway out of the panel, to the side they are on, and lets go of them.
    void StepOutTheRest();
    void LetGo(engine::Collider& passer);
    std::vector<engine::Collider*> InDoorway() const;

    engine::Ref<engine::Collider> _shutBy;
    std::vector<engine::Ref<engine::Collider>> _passers;
};
