/*
 * Assembles both boost buttons from engine objects and hands their references to the controller
 * that drives them. Spawn makes the controller first, picks a parent for the buttons, has
 * BoostButton build each with its image, button, pulse and badges, then adds the two rings to the
 * speed button alone. Types and references are filled in after AddComponent, and AdsSpeedBtn reads
 * its type in Awake, so the components must not wake before Spawn is done; that is why the call
 * belongs inside a batch.
 */
#include "game/hud/BoostButtonsTemplate.h"

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/hud/AdsSpeedBtn.h"
#include "game/hud/AttentionPulse.h"
#include "game/hud/RewardAdsController.h"
#include "game/player/SC_FPSController.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

constexpr glm::vec4 FREE_GREEN{0.25f, 0.8f, 0.35f, 1.0f};
constexpr glm::vec4 AD_AMBER{1.0f, 0.7f, 0.15f, 1.0f};
// Pixels the attention glow reaches past the button on each side.
constexpr float ATTENTION_REACH = 10.0f;

// A picture over the whole of its parent that takes no touches.
engine::Image& Overlay(const char* name, SceneObject& parent, const char* sprite, glm::vec4 colour) {
    SceneObject& o = CreateObject(name, &parent.transform());
    // With no offsets set the rect fills its parent. Touches are turned off so that a ring lying
    // over a button leaves the press to it.
    o.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = colour;
    return image;
}

// A small tag over the button's top edge.
SceneObject& Badge(const char* name, SceneObject& button, const char* text, glm::vec4 colour) {
    SceneObject& o = CreateObject(name, &button.transform());
    // Pinned to the middle of the top edge: 68 by 28 pixels, reaching 12 below the edge and 16
    // above it.
    engine::UIRect::AddPinned(o, {0.5f, 1.0f}, {-34.0f, -12.0f}, {34.0f, 16.0f}).raycastTarget = false;
    auto& back = o.AddComponent<engine::Image>();
    back.sprite = "badge";
    back.color = colour;
    SceneObject& caption = CreateObject("Text", &o.transform());
    caption.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& label = caption.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = 17.0f;
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};
    return o;
}

AdsSpeedBtn& BoostButton(const char* name, SceneObject& parent, AdsBtnType type, const char* sprite, glm::vec2 min,
                         glm::vec2 max) {
    SceneObject& o = CreateObject(name, &parent.transform());
    // The anchor is the parent's bottom-right corner, so the x offsets are negative: -372 to -248
    // makes the speed button 124 pixels wide.
    engine::UIRect::AddPinned(o, {1.0f, 0.0f}, min, max);
    o.AddComponent<engine::Image>().sprite = sprite;
    o.AddComponent<engine::Button>();
    auto& pulse = o.AddComponent<AttentionPulse>();
    // A warm ring just outside the button's own rim.
    engine::Image& glow = Overlay("Attention", o, "ring_boost", {1.0f, 0.9f, 0.3f, 0.0f});
    // Stretches the full-size overlay past the button on every side: a 124-pixel button gets a
    // 144-pixel ring.
    auto* glowRect = glow.sceneObject().GetComponent<engine::UIRect>();
    glowRect->offsetMin = {-ATTENTION_REACH, -ATTENTION_REACH};
    glowRect->offsetMax = {ATTENTION_REACH, ATTENTION_REACH};
    // Starts hidden; the pulse shows it in its OnEnable and hides it again in its OnDisable.
    glow.sceneObject().SetActive(false);
    pulse.glow = glow;
    // Added last: it takes the button and the pulse from its object when it wakes.
    auto& boost = o.AddComponent<AdsSpeedBtn>();
    boost.btnType = type;
    boost.freeIcon = Badge("Free Icon", o, "FREE", FREE_GREEN);
    boost.adsIcon = Badge("Ads Icon", o, "AD", AD_AMBER);
    return boost;
}

} // namespace

SceneObject& BoostButtonsTemplate::Spawn() {
    SceneObject& root = CreateObject("RewardAdsController");
    auto& controller = root.AddComponent<RewardAdsController>();

    SceneObject* controls = engine::FindObject("Controls");
    SceneObject* hud = engine::FindObject("HUD");
    // Falls back to the whole HUD and then to the controller's own object, so the buttons have a
    // parent even in a scene without controls.
    SceneObject& parent = controls ? *controls : hud ? *hud : root;
    AdsSpeedBtn& speed = BoostButton("Speed Button", parent, AdsBtnType::SPEED, "button_speed", SPEED_MIN, SPEED_MAX);
    SceneObject& speedObject = speed.sceneObject();
    SceneObject& freeRing = Overlay("Free Boost", speedObject, "ring_boost", FREE_GREEN).sceneObject();
    // Both rings stay off until TurnOnBtn lights the one that matches the boost.
    freeRing.SetActive(false);
    speed.onGroupFreeAds = freeRing;
    SceneObject& paidRing = Overlay("Paid Boost", speedObject, "ring_boost", AD_AMBER).sceneObject();
    paidRing.SetActive(false);
    speed.onGroupAds = paidRing;
    AdsSpeedBtn& health =
        BoostButton("Health Button", parent, AdsBtnType::HEALTH, "button_health", HEALTH_MIN, HEALTH_MAX);

    controller.x2SpeedBtn = speedObject.GetComponent<engine::Button>();
    controller.recoverHealthBtn = health.sceneObject().GetComponent<engine::Button>();
    controller.speedBtn = speed;
    // The player is looked up by name at this moment, so it has to be built already; otherwise the
    // controller keeps its default cell.
    if (SceneObject* player = engine::FindObject("Player")) {
        if (auto* fps = player->GetComponent<SC_FPSController>()) {
            controller.speedyVariable = fps->fastSpeedVariable;
        }
    }
    return root;
}
