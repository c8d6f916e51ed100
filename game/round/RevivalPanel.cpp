/*
 * Runs the revival offer from its opening to the player's choice. The base class calls OnFirstShow
 * once, which subscribes the two buttons, and then OnShow at each opening, which resets the view
 * and starts IECountDown. Refusing asks GameUIController for the game-over panel and closes this
 * one. Accepting leaves the panel open here and passes the revival to MapObjectManager through the
 * ad's reward callback.
 */
#include "game/round/RevivalPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bots/MapObjectManager.h"
#include "game/round/GameUIController.h"
#include "game/services/AdsManager.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

void RevivalPanel::OnFirstShow() {
    CoreAnalytic::LogEvent(true, ConstString::first_revival_panel_appear);
    if (engine::Button* revive = reviveButton.get()) {
        revive->onClick.Subscribe([this] { OnReviveClick(); });
    }
    if (engine::Button* no = noButton.get()) {
        no->onClick.Subscribe([this] { OnNoClick(); });
    }
}

void RevivalPanel::OnShow() {
    // Every opening, not only the first: each offer is counted.
    CoreAnalytic::LogEvent(false, ConstString::revival_panel_appear);
    // An earlier countdown ends with the number hidden and the refusal button shown, so both are
    // put back before the next one starts.
    if (engine::Label* count = txtCountDown.get()) {
        count->sceneObject().SetActive(true);
    }
    if (engine::Button* no = noButton.get()) {
        no->sceneObject().SetActive(false);
    }
    StartRoutine(IECountDown());
}

engine::Routine RevivalPanel::IECountDown() {
    // Real time: the round is frozen behind the offer.
    for (int count = COUNT_FROM; count > 0; --count) {
        // The number changes at 0, 1 and 2 seconds ("3", "2", "1"), and the refusal button appears
        // at 3 seconds.
        if (engine::Label* label = txtCountDown.get()) {
            label->text = std::to_string(count);
        }
        co_await engine::WaitRealtime{1.0f};
    }
    if (engine::Label* label = txtCountDown.get()) {
        label->sceneObject().SetActive(false);
    }
    if (engine::Button* no = noButton.get()) {
        no->sceneObject().SetActive(true);
    }
}

void RevivalPanel::OnReviveClick() {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        return;
    }
    // Set before the ad is requested, so the handler is in place when the reward comes. It
    // captures nothing and looks the registry up at that moment, so it does not depend on this
    // panel.
    ads->OnGrantReward = [] {
        if (MapObjectManager* registry = MapObjectManager::instance.get()) {
            registry->Revival();
        }
    };
    ads->ShowRewardedAd("Revive");
    CoreAnalytic::LogEvent(true, ConstString::first_use_revival);
    CoreAnalytic::LogEvent(false, ConstString::use_revival_ads);
}

void RevivalPanel::OnNoClick() {
    // Asking for game over first lets that panel take its own freeze before closing this one
    // releases the offer's.
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->ShowGameOver();
    }
    sceneObject().SetActive(false);
}
