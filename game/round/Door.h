#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class BoxCollider;
class Collider;
} // namespace engine

// A one-way barrier: the first collider through its trigger shuts it for good, by growing a
// solid panel upwards over `timeClose` seconds. While closed, its passage is cut from the
// navigation mesh so agents plan around it.
class Door : public engine::Component {
public:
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
};
