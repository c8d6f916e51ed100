/*
 * Builds the bars, overlays and screen effects as scene objects and connects them to the player's
 * cells and to the components that animate them. Bar and FullScreenImage make the pictures; the
 * Add methods attach the component that drives them and give it its references. The rects made
 * here take no touches, so they can lie over the controls. The screen effects start out hidden or
 * at zero alpha and volume, and their components bring them up later.
 */
#include "game/hud/HudTemplate.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/Engine.h"
#include "engine/render/FullScreenEffect.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/hud/BloodUI.h"
#include "game/hud/DeadPostProcess.h"
#include "game/hud/FastRunBar.h"
#include "game/hud/HPBar.h"
#include "game/hud/NoiseFX.h"
#include "game/hud/StaminaBar.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/player/SC_FPSController.h"
#include "game/state/GameAssets.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

// A bar: an icon, a dark track and the fill over it, cut from the left.
struct BarParts {
    SceneObject& bar;
    // The picture whose fillAmount the bar's component sets.
    engine::Image& fill;
};

// The bar's height sets both the icon's size and where the track begins, so a bar is resized by
// its two corners alone. For the 300 by 30 health bar the icon is 30 by 30 and the track runs from
// 36 to 300, 264 pixels wide.
BarParts Bar(SceneObject& parent, const char* name, const char* icon, glm::vec4 colour, glm::vec2 min, glm::vec2 max) {
    SceneObject& bar = CreateObject(name, &parent.transform());
    engine::UIRect::AddPinned(bar, {0.0f, 1.0f}, min, max).raycastTarget = false;
    const float h = max.y - min.y;
    SceneObject& iconObject = CreateObject("Icon", &bar.transform());
    engine::UIRect::AddPinned(iconObject, {0.0f, 0.0f}, {0.0f, 0.0f}, {h, h}).raycastTarget = false;
    iconObject.AddComponent<engine::Image>().sprite = icon;
    SceneObject& track = CreateObject("Track", &bar.transform());
    auto& trackRect = track.AddComponent<engine::UIRect>();
    trackRect.raycastTarget = false;
    trackRect.offsetMin = {h + 6.0f, 0.0f};
    track.AddComponent<engine::Image>().sprite = "slider_track";
    // A child of the track, so it takes the track's area and the icon's space stays out of the
    // fraction shown.
    SceneObject& fill = CreateObject("Fill", &track.transform());
    fill.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& image = fill.AddComponent<engine::Image>();
    image.sprite = "slider_fill";
    image.color = colour;
    return {bar, image};
}

SceneObject& FullScreenImage(SceneObject& parent, const char* name, const char* sprite) {
    SceneObject& o = CreateObject(name, &parent.transform());
    o.AddComponent<engine::UIRect>().raycastTarget = false;
    o.AddComponent<engine::Image>().sprite = sprite;
    return o;
}

} // namespace

void HudTemplate::AddBlood(SceneObject& hud, SC_FPSController& fps) {
    // No rect of its own: the overlays fill the canvas, and the group covers nothing while they hide.
    SceneObject& group = CreateObject("Blood", &hud.transform());
    auto& blood = group.AddComponent<BloodUI>();
    blood.playerController = fps;
    // The order matters: BloodUI shows the first one, two or three entries, so the lighter
    // overlays must come before the heavier ones.
    const char* sprites[] = {"blood_light", "blood_medium", "blood_heavy"};
    for (std::size_t i = 0; i < blood.bloodSprites.size(); ++i) {
        SceneObject& sprite = FullScreenImage(group, sprites[i], sprites[i]);
        // BloodUI switches an overlay on only when the injury calls for it, so a healthy player
        // sees none from the start.
        sprite.SetActive(false);
        blood.bloodSprites[i] = sprite;
    }
}

void HudTemplate::AddBars(SceneObject& hud, SC_FPSController& fps) {
    BarParts health = Bar(hud, "HP Bar", "icon_heart", {0.9f, 0.2f, 0.2f, 1.0f}, HP_BAR_MIN, HP_BAR_MAX);
    auto& hp = health.bar.AddComponent<HPBar>();
    // The bar reads the player's own cell through this pointer every frame, so the cell has to
    // outlive the bar.
    hp.hpSO = fps.hpSO;
    hp.hpFillImg = health.fill;
    hp.playerController = fps;

    BarParts stamina = Bar(hud, "Stamina Bar", "icon_run", {1.0f, 0.82f, 0.2f, 1.0f}, STAMINA_BAR_MIN, STAMINA_BAR_MAX);
    auto& st = stamina.bar.AddComponent<StaminaBar>();
    st.staminaSO = fps.staminaSO;
    st.staminaFillImg = stamina.fill;
    st.playerController = fps;
}

void HudTemplate::AddBoostBar(SceneObject& speedyEffect) {
    BarParts boost =
        Bar(speedyEffect, "Speed Boost Bar", "icon_run", {0.3f, 0.85f, 1.0f, 1.0f}, BOOST_BAR_MIN, BOOST_BAR_MAX);
    auto& fast = boost.bar.AddComponent<FastRunBar>();
    // The cell is left unset here; FastRunBar takes the player's fastSpeedVariable in its Start.
    fast.staminaFillImg = boost.fill;
}

ToggleButtonInputUI& HudTemplate::AddRunButton(SceneObject& button, SC_FPSController& fps) {
    auto& run = button.AddComponent<ToggleButtonInputUI>();
    run.buttonName = "Run";
    run.runState = fps.runningSO;
    run.playerController = fps;
    SceneObject& on = CreateObject("On", &button.transform());
    // The ring covers the button, so it must not take touches or the press would stop at it.
    on.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& ring = on.AddComponent<engine::Image>();
    ring.sprite = "ring_on";
    ring.color = {0.35f, 1.0f, 0.45f, 1.0f};
    on.SetActive(false);
    run.onGroup = on;
    return run;
}

NoiseFX& HudTemplate::AddNoiseFX() {
    SceneObject& noise = CreateObject("Noise FX");
    auto& hiss = noise.AddComponent<engine::AudioEmitter>();
    hiss.clip = engine::AudioClip::Load(GameAssets::Path("sounds/sfx/static.wav"));
    hiss.loop = true;
    hiss.playOnAwake = true;
    // The loop plays from waking but silently. NoiseFX only moves the volume, so the hiss needs no
    // starting or stopping.
    hiss.volume = 0.0f;
    // Clear from the start, whenever NoiseFX wakes (a scene build wakes it after this).
    auto material = std::make_shared<engine::Material>("Noise", "Noise FX");
    material->SetFloat("_Alpha", 0.0f);
    // The effect and NoiseFX share one material: the _Alpha that NoiseFX writes is the one the
    // effect draws with.
    noise.AddComponent<engine::FullScreenEffect>().material = material;
    auto& fx = noise.AddComponent<NoiseFX>();
    fx.material = material;
    // The picture is clear at 25 units and beyond; at 5 units the strength is 0.8 and the alpha
    // 0.4, before the comfort setting scales it.
    fx.maxDistanceToShowNoise = NOISE_DISTANCE;
    fx.minNoiseAlpha = 0.0f;
    fx.maxNosieAlpha = MAX_NOISE_ALPHA;
    return fx;
}

void HudTemplate::AddDeathView(SC_FPSController& fps) {
    // The death view: shown at death, hidden on revival; a dark red wash fades in.
    if (SceneObject* die = fps.dieCamera.get()) {
        auto overlay = std::make_shared<engine::Material>("Overlay", "Dead Post Process");
        overlay->SetColor("_OverlayColor", glm::vec4(0.0f));
        die->AddComponent<engine::FullScreenEffect>().material = overlay;
        auto& dead = die->AddComponent<DeadPostProcess>();
        dead.material = overlay;
        dead.timeEffect = DEATH_FADE_SECONDS;
        // The start is already red with only its alpha at zero, so the wash does not pass through
        // black. Halfway, after 0.75 seconds, red is 0.45 and alpha 0.275.
        dead.startColor = {0.55f, 0.0f, 0.0f, 0.0f};
        dead.endColor = {0.35f, 0.02f, 0.02f, 0.55f};
    }
}
