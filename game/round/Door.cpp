#include "game/round/Door.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"

void Door::OnTriggerEnter(engine::Collider& /*other*/) {
    if (closed) {
        return;
    }
    closed = true;
    StartRoutine(IEClose());
}

void Door::Close() { StartRoutine(IEClose()); }

engine::Routine Door::IEClose() {
    if (engine::Trace::enabled()) {
        const glm::vec3 p = transform().position();
        engine::Trace::Event("door_closed", {{"door", sceneObject().name}, {"pos", {p.x, p.y, p.z}}});
    }
    if (auto* trigger = triggerCollider.get()) {
        trigger->SetEnabled(false);
    }
    if (auto* blocker = collisionCollider.get()) {
        blocker->SetEnabled(true);
    }
    if (auto* nav = engine::NavWorld::Current(); nav && navVolume >= 0) {
        nav->mesh().SetVolumeBlocked(navVolume, true);
    }
    float t = 0.0f;
    while (t < timeClose) {
        t += engine::Time::deltaTime();
        const float k = timeClose > 0.0f ? std::clamp(t / timeClose, 0.0f, 1.0f) : 1.0f;
        transform().SetLocalScale({10.0f, glm::mix(1.0f, 10.0f, k), 1.0f});
        co_await engine::EndOfFrame{};
    }
}
