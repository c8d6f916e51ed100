/*
 * Presents the coin-mode win: the score is read, shown and reported once, at the first opening,
 * and both buttons leave through the base class's interstitial path.
 */
#include "game/round/WinPanel.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/round/Timer.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

void WinPanel::OnFirstShow() {
    if (engine::Button* menu = mainmenuBtn.get()) {
        menu->onClick.Subscribe([this] { OnMainMenuClick(); });
    }
    if (engine::Button* retry = retryBtn.get()) {
        retry->onClick.Subscribe([this] { OnRetryClick(); });
    }
    const Timer* timer = Timer::instance.get();
    // Without a timer the panel still opens, with a time of 0.
    const int score = timer ? timer->Score() : 0;
    if (engine::Label* label = txtScore.get()) {
        label->text = "Time: " + std::to_string(score);
    }
    CoreAnalytic::LogEvent(false, ConstString::win_coin_mode, {{"score", score}});
}

// Both buttons are passed so that tapping one disables the other too.
void WinPanel::OnMainMenuClick() { LeaveThroughInterstitial({mainmenuBtn, retryBtn}, "MainMenu", 0); }

// The menu has build index 0, so map 2 is reloaded as scene 3.
void WinPanel::OnRetryClick() { LeaveThroughInterstitial({mainmenuBtn, retryBtn}, "Retry", GameData::mapId + 1); }
