/*
 * Places a marker over an ally's head on the HUD while a wall hides that ally from the camera.
 * Each Update projects the head to the screen, casts a ray towards the ally, then either hides the
 * image or sizes and fades it by distance. The wall test and the distance use the camera stored in
 * Start, while the projection uses the current main camera. Target, image and cameras are held as
 * weak references and checked before use.
 */
#include "game/allies/AllyBotIndicator.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/allies/AllyController.h"
#include "game/state/IPlayer.h"
#include "game/state/PlayerLookup.h"

namespace {

// All markers share one look at the main camera a frame.
const engine::Camera* MainCameraThisFrame() {
    static engine::Ref<engine::Camera> camera;
    static long long frame = -1;
    const long long now = static_cast<long long>(engine::Time::frameCount());
    // The first marker to ask in a frame does the lookup; the others reuse it. Holding a Ref means
    // a camera destroyed later in the frame reads as null.
    if (now != frame) {
        frame = now;
        camera = engine::Camera::main();
    }
    return camera.get();
}

} // namespace

void AllyBotIndicator::Start() {
    // A reference that is already set is kept; only an empty one falls back to this object's
    // component.
    if (!rect) {
        rect = sceneObject().GetComponent<engine::UIRect>();
    }
    if (!img) {
        img = sceneObject().GetComponent<engine::Image>();
    }
    cam = engine::Camera::main();
    if (IPlayer* p = PlayerLookup::Get()) {
        player = &p->GetSceneObject();
    }
}

void AllyBotIndicator::Update() {
    const engine::Camera* view = cam.get();
    if (!view || !view->sceneObject().activeInHierarchy()) {
        // The image stays as it was, shown or hidden.
        return;
    }
    engine::Image* picture = img.get();
    engine::SceneObject* ally = target.get();
    if (!ally) {
        if (picture) {
            picture->SetEnabled(false);
        }
        return;
    }
    const engine::Camera* current = MainCameraThisFrame();
    const glm::vec3 allyPosition = ally->transform().position();
    glm::vec2 centre(0.0f);
    if (current) {
        const glm::vec3 screen = current->WorldToScreenPoint(allyPosition + glm::vec3(0.0f, HEAD_HEIGHT, 0.0f));
        // The camera's pixels to the HUD's, should the two sizes differ.
        const glm::vec2 hud = engine::Input::screenSize();
        // With a camera 1920 pixels wide and a HUD of 960, x = 800 becomes 400.
        centre = glm::vec2(screen.x, screen.y) * hud / engine::Camera::screenSize;
    }
    // An ally behind the camera also gives false here, so its projected point is never shown.
    if (!HasWallBetweenPlayerAndTarget()) {
        if (picture) {
            picture->SetEnabled(false);
        }
        return;
    }
    if (!picture) {
        return;
    }
    picture->SetEnabled(true);
    const Look look = LookAt(glm::distance(view->transform().position(), allyPosition));
    if (engine::UIRect* r = rect.get()) {
        const glm::vec2 half(BASE_SIZE * 0.5f * look.scale);
        // With both anchors on the parent's min corner, the offsets are pixel positions from it:
        // centre (400, 300) and half (20, 20) give (380, 280) to (420, 320).
        r->anchorMin = r->anchorMax = glm::vec2(0.0f);
        r->offsetMin = centre - half;
        r->offsetMax = centre + half;
    }
    picture->color = glm::vec4(1.0f, 1.0f, 1.0f, look.alpha);
}

void AllyBotIndicator::SetTarget(AllyController& ally) {
    target = &ally.sceneObject();
    // The subscription holds a weak reference instead of this, so a death reported after the
    // marker is destroyed does nothing.
    engine::Ref<AllyBotIndicator> self = this;
    ally.OnDeath.Subscribe([self] {
        if (AllyBotIndicator* marker = self.get()) {
            marker->OnDeath();
        }
    });
}

void AllyBotIndicator::OnDeath() {
    // The death may arrive before Start has filled img, hence the lookup on the object itself.
    if (engine::Image* picture = img ? img.get() : sceneObject().GetComponent<engine::Image>()) {
        picture->sprite = dieSprite;
    }
}

bool AllyBotIndicator::HasWallBetweenPlayerAndTarget() const {
    const engine::Camera* view = cam.get();
    const engine::SceneObject* ally = target.get();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!view || !ally || !physics) {
        return false;
    }
    const glm::vec3 a = view->transform().position();
    const glm::vec3 b = ally->transform().position() + glm::vec3(0.0f, AIM_HEIGHT, 0.0f);
    const glm::vec3 dir = b - a;
    if (glm::dot(dir, view->transform().forward()) <= 0.0f) {
        return false; // behind the camera
    }
    // Hits beyond the ally are never between: the ray need not reach past it.
    const float reach = std::min(glm::length(dir), MAX_RAY_DISTANCE);
    // One reference captured, so the callback needs no allocation each frame.
    struct {
        glm::vec3 a, b;
        bool between = false;
    } ray{a, b};
    physics->RaycastEach(
        a, dir, reach,
        [&ray](const engine::RaycastHit& hit) {
            ray.between = IsCBetweenAB(ray.a, ray.b, hit.point);
            return !ray.between;
        },
        wallLayerMask, false);
    return ray.between;
}

// Tests whether c lies between the two planes through a and b that are perpendicular to the line
// joining them; c need not be on the line. Along one axis with a = 0 and b = 10, c = 4 passes both
// tests, while c = 12 fails the first and c = -1 the second.
bool AllyBotIndicator::IsCBetweenAB(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto unit = [](glm::vec3 v, bool& ok) {
        const float length = glm::length(v);
        // Once one vector is too short to have a direction, ok stays false and nothing more is
        // divided. A point that coincides with a or b is therefore not between.
        ok = ok && length > 1e-6f;
        return ok ? v / length : glm::vec3(0.0f);
    };
    bool ok = true;
    const glm::vec3 ab = unit(b - a, ok);
    const glm::vec3 bc = unit(c - b, ok);
    const glm::vec3 ca = unit(c - a, ok);
    if (!ok) {
        return false;
    }
    return glm::dot(ab, bc) < 0.0f && glm::dot(-ab, ca) < 0.0f;
}

float AllyBotIndicator::DistanceFraction(float distance, float from, float span) {
    // Without a positive span the fraction becomes a step at from; the negated test sends NaN here
    // too.
    if (!(span > 0.0f)) {
        return distance > from ? 1.0f : 0.0f;
    }
    return std::clamp((distance - from) / span, 0.0f, 1.0f);
}

AllyBotIndicator::Look AllyBotIndicator::LookAt(float distance) const {
    // maxDistance is passed as the span, so the fade ends at minDistance + maxDistance: with 5 and
    // 20, a distance of 15 gives f = 0.5 and 25 gives 1.
    const float f = DistanceFraction(distance, minDistance, maxDistance);
    // Near allies get maxSize and maxOpacity, far ones the minimums. Sizes 1 and 0.4 at f = 0.5
    // give 0.7.
    return {maxSize + f * (minSize - maxSize), maxOpacity + f * (minOpacity - maxOpacity)};
}
