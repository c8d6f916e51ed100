/*
 * Turns the enabling and disabling of a panel's object into its freeze, its trace event and the
 * hooks subclasses override, and gives panels a shared way out to another scene.
 */
#include "game/round/RoundPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "game/services/AdsManager.h"

void RoundPanel::OnEnable() {
    _freeze.Hold(_name);
    engine::Trace::Event("panel", {{"name", _name}, {"open", true}});
    if (!_shownOnce) {
        _shownOnce = true;
        OnFirstShow();
    }
    OnShow();
}

void RoundPanel::OnDisable() {
    _freeze.Release();
    engine::Trace::Event("panel", {{"name", _name}, {"open", false}});
    OnHide();
}

void RoundPanel::LeaveThroughInterstitial(const std::vector<engine::Ref<engine::Button>>& buttons,
                                          std::string_view placement, int buildIndex) {
    for (const auto& ref : buttons) {
        if (engine::Button* b = ref.get()) {
            b->interactable = false;
        }
    }
    // The index is captured by value, so the callback stays usable after this method has returned.
    auto load = [buildIndex] {
        // Hook: SimpleSoundManager BtnClick.
        engine::Engine::Current().scenes().LoadScene(buildIndex);
    };
    // Without an ads manager the scene loads at once, so the disabled buttons do not strand the
    // player.
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowInterstitial(load, placement);
    } else {
        load();
    }
}
