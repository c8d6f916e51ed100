// The trigger is the doorway itself, the space the panel fills once shut: a runner shuts the door
// by stepping into it, not by coming near. Whoever stands in the doorway at that moment is in the
// panel's way as it grows, so each of them is let through the blocker (and, for a walker of the
// navigation mesh, over its blocked passage) until it has left the doorway, on whichever side. Those
// still inside when the door is shut are stepped out to the side they are on: movers do not push
// themselves out of what they overlap, and nobody is left inside a wall. Everyone else meets the
// blocker, which grows with the panel.
#include "game/round/Door.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

void Door::OnTriggerEnter(engine::Collider& other) {
    if (closed) {
        return;
    }
    closed = true;
    _shutBy = other;
    StartRoutine(IEClose());
}

void Door::Close() {
    StartRoutine(IEClose());
}

engine::Routine Door::IEClose() {
    if (engine::Trace::enabled()) {
        const glm::vec3 p = transform().position();
        engine::Trace::Event("door_closed", {{"door", sceneObject().name}, {"pos", {p.x, p.y, p.z}}});
    }
    LetThroughWhoIsInside();
    if (auto* trigger = triggerCollider.get()) {
        trigger->SetEnabled(false);
    }
    if (auto* blocker = collisionCollider.get()) {
        blocker->SetEnabled(true);
    }
    if (auto* nav = engine::NavWorld::Current(); nav && navVolume >= 0 && navVolume < nav->mesh().volumeCount()) {
        nav->mesh().SetVolumeBlocked(navVolume, true);
    }
    float t = 0.0f;
    while (t < timeClose) {
        t += engine::Time::deltaTime();
        const float k = timeClose > 0.0f ? std::clamp(t / timeClose, 0.0f, 1.0f) : 1.0f;
        transform().SetLocalScale({CLOSED_SCALE.x, glm::mix(1.0f, CLOSED_SCALE.y, k), CLOSED_SCALE.z});
        LetGoOfThoseOutside();
        co_await engine::EndOfFrame{};
    }
    StepOutTheRest();
}

Door::Box Door::Doorway(float margin) const {
    Box box;
    box.rotation = transform().rotation();
    const engine::BoxCollider* blocker = collisionCollider.get();
    if (!blocker) {
        box.center = transform().position();
        return box;
    }
    const engine::Transform* parent = transform().parent();
    const glm::vec3 scale = (parent ? parent->lossyScale() : glm::vec3(1.0f)) * CLOSED_SCALE;
    box.center = transform().position() + box.rotation * (blocker->center * scale);
    box.halfExtents = glm::abs(blocker->size * scale) * 0.5f + glm::vec3(margin);
    return box;
}

std::vector<engine::Collider*> Door::InDoorway() const {
    std::vector<engine::Collider*> found;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!physics) {
        return found;
    }
    const Box box = Doorway(DOORWAY_MARGIN);
    found = physics->OverlapBox(box.center, box.halfExtents, box.rotation, 0xFFFFFFFFu, false);
    // The level around the doorway and the door's own parts are never let through.
    std::erase_if(found, [&](const engine::Collider* c) { return c->isStatic || &c->sceneObject() == &sceneObject(); });
    return found;
}

void Door::LetThroughWhoIsInside() {
    std::vector<engine::Collider*> passers = InDoorway();
    if (auto* shutBy = _shutBy.get(); shutBy && !shutBy->isTrigger && !shutBy->isStatic &&
                                      std::find(passers.begin(), passers.end(), shutBy) == passers.end()) {
        passers.push_back(shutBy);
    }
    auto* physics = engine::PhysicsWorld::Current();
    const engine::BoxCollider* blocker = collisionCollider.get();
    for (engine::Collider* passer : passers) {
        if (physics && blocker) {
            physics->IgnoreCollision(*blocker, *passer);
        }
        if (auto* agent = passer->sceneObject().GetComponent<engine::NavAgent>(); agent && navVolume >= 0) {
            agent->PassBlockedVolume(navVolume);
        }
        _passers.emplace_back(passer);
    }
}

void Door::LetGoOfThoseOutside() {
    if (_passers.empty()) {
        return;
    }
    const std::vector<engine::Collider*> inside = InDoorway();
    std::erase_if(_passers, [&](const engine::Ref<engine::Collider>& ref) {
        engine::Collider* passer = ref.get();
        if (!passer) {
            return true;
        }
        if (std::find(inside.begin(), inside.end(), passer) != inside.end()) {
            return false;
        }
        LetGo(*passer);
        return true;
    });
}

void Door::StepOutTheRest() {
    for (const engine::Ref<engine::Collider>& ref : _passers) {
        if (engine::Collider* passer = ref.get()) {
            LetGo(*passer);
        }
    }
    _passers.clear();
    // Everyone still inside, let through or not.
    const Box box = Doorway();
    const glm::vec3 across = box.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    for (engine::Collider* body : InDoorway()) {
        const engine::Bounds bounds = body->worldBounds();
        const float reach = glm::dot(bounds.size() * 0.5f, glm::abs(across));
        const float offset = glm::dot(bounds.center() - box.center, across);
        const float side = offset >= 0.0f ? 1.0f : -1.0f;
        const float wanted = side * (box.halfExtents.z + reach + DOORWAY_MARGIN);
        engine::Transform& moved = body->transform();
        moved.SetPosition(moved.position() + across * (wanted - offset));
    }
}

void Door::LetGo(engine::Collider& passer) {
    if (auto* physics = engine::PhysicsWorld::Current(); physics && collisionCollider) {
        physics->IgnoreCollision(*collisionCollider, passer, false);
    }
    if (auto* agent = passer.sceneObject().GetComponent<engine::NavAgent>();
        agent && agent->passingVolume() == navVolume) {
        agent->PassBlockedVolume(-1);
    }
}
