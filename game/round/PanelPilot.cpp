/*
 * Watches which panel is on top and answers it with synthetic taps on its buttons. Each Update
 * asks GameUIController for the open panel's name, restarts the reading clock when the name
 * changes, waits while an ad is showing, and then picks a button by onDeath or onEnd. TapWhenRead
 * makes the final decision, so a button that is not ready is simply tried again on a later frame.
 * Times are real seconds, since open panels freeze the game's own clock.
 */
#include "game/round/PanelPilot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "game/round/GameOverPanel.h"
#include "game/round/GameUIController.h"
#include "game/round/RevivalPanel.h"
#include "game/round/WinPanel.h"
#include "game/services/AdsManager.h"

namespace {

// Null both when the object is gone and when it carries no such panel; callers must check.
template <typename Panel> Panel* PanelOn(const engine::Ref<engine::SceneObject>& ref) {
    engine::SceneObject* o = ref.get();
    return o ? o->GetComponent<Panel>() : nullptr;
}

} // namespace

// Fingers of its own, apart from the autopilot's stick and look fingers.
PanelPilot::PanelPilot() : _input(std::make_unique<engine::ScriptedInput>(FIRST_FINGER)) {}
PanelPilot::~PanelPilot() = default;

// On an unknown name `value` is left untouched, so a default set by the caller survives.
bool PanelPilot::ParseOnDeath(std::string_view name, OnDeath& value) {
    if (name == "refuse") {
        value = OnDeath::Refuse;
    } else if (name == "revive") {
        value = OnDeath::Revive;
    } else {
        return false;
    }
    return true;
}

bool PanelPilot::ParseOnEnd(std::string_view name, OnEnd& value) {
    if (name == "stay") {
        value = OnEnd::Stay;
    } else if (name == "retry") {
        value = OnEnd::Retry;
    } else if (name == "menu") {
        value = OnEnd::Menu;
    } else {
        return false;
    }
    return true;
}

bool PanelPilot::TapWhenRead(engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable) {
        return false;
    }
    const double now = engine::Time::realtime();
    // With readSeconds at 0.5, a panel first seen at 12.0 is tapped from 12.5 on.
    if (now - _panelSince < readSeconds) {
        return false;
    }
    const auto* rect = button->sceneObject().GetComponent<engine::UIRect>();
    if (!rect) {
        return false;
    }
    const engine::Rect r = rect->ScreenRect();
    _input->Tap((r.min + r.max) * 0.5f);
    // Noted only when a tap really went out, so refused attempts do not start the retap wait.
    _lastTap = now;
    return true;
}

void PanelPilot::Update() {
    const GameUIController* ui = GameUIController::instance.get();
    if (!ui) {
        return;
    }
    const std::string panel = ui->OpenPanelName();
    const double now = engine::Time::realtime();
    // Closing a panel counts as a change too (the name becomes empty), so the same panel opened
    // again is read afresh. A _lastTap of -1 means not tapped yet.
    if (panel != _panel) {
        _panel = panel;
        _panelSince = now;
        _lastTap = -1.0;
    }
    const AdsManager* ads = AdsManager::instance.get();
    if (ads && (ads->rewardedShowing() || ads->interstitialShowing())) {
        return; // the ad closes by itself; its panel waits under it
    }
    if (panel == "revival") {
        auto* revival = PanelOn<RevivalPanel>(ui->revivalPanel);
        if (!revival) {
            return;
        }
        if (onDeath == OnDeath::Revive) {
            // The first tap waits only for reading; later ones keep their distance: with
            // retapSeconds at 10, a tap at 20.0 allows the next at 30.0.
            if (_lastTap < 0.0 || now - _lastTap >= retapSeconds) {
                TapWhenRead(revival->reviveButton.get());
            }
        } else {
            // The refusal button shows once the countdown ends.
            TapWhenRead(revival->noButton.get());
        }
        return;
    }
    // _endTapped is not cleared when the panel changes, so one pilot taps an end panel once at
    // most.
    if ((panel != "game_over" && panel != "win") || onEnd == OnEnd::Stay || _endTapped) {
        return;
    }
    engine::Button* button = nullptr;
    if (panel == "game_over") {
        if (auto* over = PanelOn<GameOverPanel>(ui->gameoverGroup)) {
            button = (onEnd == OnEnd::Retry ? over->retryBtn : over->mainmenuBtn).get();
        }
    } else if (auto* win = PanelOn<WinPanel>(ui->winPanel)) {
        button = (onEnd == OnEnd::Retry ? win->retryBtn : win->mainmenuBtn).get();
    }
    // A button that was not found is null here and gives false, which leaves the next frame free
    // to try again.
    _endTapped = TapWhenRead(button);
}
