/*
 * Fills in the game-over panel when it is first shown and sends the player on from it. The score
 * is read from the Timer once, then reported, compared with the record and displayed, so all three
 * use the same number. Both buttons leave through the same helper and differ only in label and
 * destination scene.
 */
#include "game/round/GameOverPanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/round/Timer.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"
#include "game/state/SceneName.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

void GameOverPanel::OnFirstShow() {
    if (engine::Button* menu = mainmenuBtn.get()) {
        menu->onClick.Subscribe([this] { OnMainMenuClick(); });
    }
    if (engine::Button* retry = retryBtn.get()) {
        retry->onClick.Subscribe([this] { OnRetryClick(); });
    }
    const Timer* timer = Timer::instance.get();
    // Without a Timer the round counts as 0, and the events are still sent.
    const int score = timer ? timer->Score() : 0;
    Timer::SendScoreEvents(score);
    // Stores the score as well as testing it; the result decides whether the decoration shows.
    const bool record = Timer::RecordScore(score);
    if (engine::SceneObject* group = newGroup.get()) {
        group->SetActive(record);
    }
    if (engine::Label* label = txtScore.get()) {
        label->text = std::to_string(score);
    }
    if (record) {
        // Hook: SimpleSoundManager Victory.
    }
    CoreAnalytic::LogEvent(true, ConstString::first_game_over_appear);
    CoreAnalytic::LogEvent(false, ConstString::game_over_appear);
}

void GameOverPanel::OnMainMenuClick() { LeaveThroughInterstitial({mainmenuBtn, retryBtn}, "MainMenu", 0); }

// Map ids count from 0 and scene 0 is the menu's, so map 2 is loaded as scene 3.
void GameOverPanel::OnRetryClick() { LeaveThroughInterstitial({mainmenuBtn, retryBtn}, "Retry", GameData::mapId + 1); }
