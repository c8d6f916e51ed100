/*
 * Assembles the allies' HUD in code: a canvas, a layer for the markers, two counters and the
 * announcement. The components get their references and shared cells here, and
 * AllyIndicatorManager gets a function that calls SpawnMarker later, once for each marker wanted.
 * Without tuning assets the HUD is still built, with the components' own defaults.
 */
#include "game/allies/AllyHudTemplate.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/allies/AllyBotIndicator.h"
#include "game/allies/AllyIndicatorManager.h"
#include "game/allies/AllyIndicatorUI.h"
#include "game/state/GameLayers.h"
#include "game/state/TuningAssets.h"

using engine::CreateObject;
using engine::SceneObject;

namespace {

// The box is given as offsets from the top centre of the parent, so negative y runs downwards:
// -136 to -80 is a strip 56 high that begins 80 below the edge. The icon takes the first 48 units
// from the left and the number starts at 52, leaving a gap of 4. The caller keeps the returned
// label to write the count into.
engine::Label& Counter(SceneObject& parent, const char* name, const char* icon, glm::vec2 min, glm::vec2 max) {
    SceneObject& group = CreateObject(name, &parent.transform());
    engine::UIRect::AddPinned(group, {0.5f, 1.0f}, min, max).raycastTarget = false;
    SceneObject& picture = CreateObject("Icon", &group.transform());
    engine::UIRect::AddPinned(picture, {0.0f, 0.5f}, {0.0f, -24.0f}, {48.0f, 24.0f}).raycastTarget = false;
    picture.AddComponent<engine::Image>().sprite = icon;
    SceneObject& number = CreateObject("Count", &group.transform());
    engine::UIRect::AddPinned(number, {0.0f, 0.5f}, {52.0f, -26.0f}, {130.0f, 26.0f}).raycastTarget = false;
    auto& label = number.AddComponent<engine::Label>();
    label.fontSize = 40.0f;
    label.align = engine::TextAlign::Left;
    return label;
}

} // namespace

SceneObject& AllyHudTemplate::Spawn(TuningAssets* assets) {
    SceneObject& hud = CreateObject("Ally HUD");
    hud.AddComponent<engine::Canvas>().sortingOrder = SORTING_ORDER;

    // The markers first, so the counters draw over them.
    SceneObject& markers = CreateObject("Ally Markers", &hud.transform());
    markers.AddComponent<engine::UIRect>().raycastTarget = false;
    // The lambda holds the bare assets pointer and runs after Spawn has returned, so the assets
    // must outlive the marker manager. A null pointer is fine, as SpawnMarker tests for it.
    markers.AddComponent<AllyIndicatorManager>().markerTemplate = [assets](engine::Transform& parent) -> SceneObject& {
        return SpawnMarker(parent, assets);
    };

    auto& counters = hud.AddComponent<AllyIndicatorUI>();
    // Either side of the score at the top of the screen.
    counters.txtAlive = Counter(hud, "Runners Alive", "ally_marker", {-330.0f, -136.0f}, {-180.0f, -80.0f});
    counters.txtDead = Counter(hud, "Runners Dead", "ally_dead", {190.0f, -136.0f}, {340.0f, -80.0f});

    SceneObject& announcement = CreateObject("Last Man Standing", &hud.transform());
    engine::UIRect::AddPinned(announcement, {0.5f, 0.5f}, {-420.0f, 110.0f}, {420.0f, 190.0f}).raycastTarget = false;
    auto& text = announcement.AddComponent<engine::Label>();
    text.text = "LAST MAN STANDING";
    text.fontSize = 56.0f;
    // The object is left active here; AllyIndicatorUI hides it in its Start and shows it when it
    // is due.
    counters.lastManStandTxt = text;
    // Without assets the cells stay null, and AllyIndicatorUI looks for the shared tuning's when
    // it starts.
    if (assets) {
        // The same cells the manager writes.
        counters.aliveSO = &assets->allyAliveCell;
        counters.dieSO = &assets->allyDeadCell;
    }
    return hud;
}

SceneObject& AllyHudTemplate::SpawnMarker(engine::Transform& parent, const TuningAssets* assets) {
    SceneObject& marker = CreateObject("Ally Marker", &parent);
    marker.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& picture = marker.AddComponent<engine::Image>();
    picture.sprite = "ally_marker";
    picture.SetEnabled(false); // until a wall hides its ally
    auto& indicator = marker.AddComponent<AllyBotIndicator>();
    indicator.img = picture;
    // The mask holds one bit per layer, so the layer number is shifted into place: layer 3, for
    // example, would give 8.
    indicator.wallLayerMask = 1u << GameLayers::DEFAULT;
    if (assets) {
        const AllyConfig& config = assets->allyConfig();
        indicator.minOpacity = config.markerMinOpacity;
        indicator.maxOpacity = config.markerMaxOpacity;
        indicator.minSize = config.markerMinSize;
        indicator.maxSize = config.markerMaxSize;
        indicator.minDistance = config.markerMinDistance;
        indicator.maxDistance = config.markerMaxDistance;
    }
    return marker;
}
