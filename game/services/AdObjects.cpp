/*
 * Builds the ad layer in code: a root object with the manager and the app-open launcher, and under
 * it a canvas with a test panel of buttons and status lines. CreateAdObjects first looks for a
 * registered manager and returns it as it is, so a call builds only when there is none. The
 * panel's widgets are stored in the manager's fields, and AdsManager::Start later attaches the
 * click handlers to them.
 */
#include "game/services/AdObjects.h"

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/services/AdsManager.h"
#include "game/services/AppOpenAdLauncher.h"
#include "game/services/CheckShowInterstitialInGame.h"

namespace {

constexpr glm::vec2 LEFT{0.0f, 0.5f};

// A row's text, centred on y: 75 gives 50 to 100 and the next row at 25 gives 0 to 50, so
// neighbours meet without overlapping.
engine::Label& StatusLabel(const char* name, engine::SceneObject& panel, float y) {
    engine::SceneObject& o = engine::CreateObject(name, &panel.transform());
    engine::UIRect::AddPinned(o, LEFT, {150, y - 25}, {390, y + 25});
    auto& label = o.AddComponent<engine::Label>();
    label.fontSize = 16.0f;
    label.align = engine::TextAlign::Left;
    label.color = {1.0f, 1.0f, 1.0f, 1.0f};
    return label;
}

engine::Button& PanelButton(const char* name, const char* text, engine::SceneObject& panel, float y) {
    engine::SceneObject& o = engine::CreateObject(name, &panel.transform());
    engine::UIRect::AddPinned(o, LEFT, {10, y - 20}, {140, y + 20});
    o.AddComponent<engine::Image>().sprite = "button";
    engine::SceneObject& caption = engine::CreateObject("Text", &o.transform());
    // The caption takes no pointer hits, so a press on the text goes to the button beneath it.
    caption.AddComponent<engine::UIRect>().raycastTarget = false;
    auto& label = caption.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = 16.0f;
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};
    return o.AddComponent<engine::Button>();
}

void AddTestPanel(AdsManager& ads, bool show) {
    engine::SceneObject& canvas = engine::CreateObject("Ads Test Panel", &ads.sceneObject().transform());
    canvas.AddComponent<engine::Canvas>().sortingOrder = 20;
    engine::SceneObject& panel = engine::CreateObject("Panel", &canvas.transform());
    engine::UIRect::AddPinned(panel, LEFT, {10, -110}, {410, 110});
    panel.AddComponent<engine::Image>().sprite = "panel";
    // These references have to be set before the manager's Start, which skips a button whose
    // reference is empty.
    ads.showInterstitialButton = PanelButton("Show Interstitial", "Interstitial", panel, 75);
    ads.interstitialStatusText = StatusLabel("Interstitial Status", panel, 75);
    ads.showRewardedButton = PanelButton("Show Rewarded", "Rewarded", panel, 25);
    ads.rewardedStatusText = StatusLabel("Rewarded Status", panel, 25);
    ads.showBannerButton = PanelButton("Toggle Banner", "Banner", panel, -25);
    ads.bannerStatusText = StatusLabel("Banner Status", panel, -25);
    ads.initBannerButton = PanelButton("Init Banner", "Init banner", panel, -75);
    // Only the canvas is switched off: the manager above it stays active and goes on writing to
    // the hidden labels.
    canvas.SetActive(show);
}

} // namespace

AdsManager& CreateAdObjects(bool showTestPanel) {
    if (AdsManager* existing = AdsManager::instance.get()) {
        return *existing;
    }
    engine::ObjectBatch batch; // fields are set before the wake-ups
    engine::SceneObject& o = engine::CreateObject("AdsManager");
    auto& ads = o.AddComponent<AdsManager>();
    // With no services installed the manager keeps its own default for the switch.
    if (engine::Services* services = engine::Services::Current()) {
        ads.isNoAds = services->deployment().noAds;
    }
    // After the manager: starts run in creation order, and the launcher reads its no-ads switch.
    o.AddComponent<AppOpenAdLauncher>();
    AddTestPanel(ads, showTestPanel);
    return ads;
}

void AddInterstitialInGame() {
    engine::CreateObject("CheckShowInterstitialInGame").AddComponent<CheckShowInterstitialInGame>();
}
