/*
 * Handles the clicks, highlight and info panel of one game mode. A click does not call SelectMode
 * directly: OnButtonClick asks SelectModePanel to select coin or endless. SelectMode stores the
 * mode and applies the selected look, while DeSelect changes only the look.
 */
#include "game/menu/GameModeButton.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/SelectModePanel.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {
constexpr glm::vec4 BLACK{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

void GameModeButton::Start() {
    // A button assigned beforehand is kept; otherwise the one on this object is used.
    if (!btn) {
        btn = sceneObject().GetComponent<engine::Button>();
    }
    if (engine::Button* b = btn.get()) {
        b->onClick.Subscribe([this] { OnButtonClick(); });
    }
    if (engine::Button* info = infoBtn.get()) {
        info->onClick.Subscribe([this] { OnInfoBtnClick(); });
    }
    if (engine::Label* score = txtHighScore.get()) {
        // A best score of 0 counts as none and hides the group. This happens only when there is a
        // score label, as the whole check sits inside that test.
        const int best = GameData::GetHighScore();
        if (best != 0) {
            score->text = std::to_string(best);
        } else if (engine::SceneObject* group = highscoreGroup.get()) {
            group->SetActive(false);
        }
    }
}

void GameModeButton::Tint(const glm::vec4& colour) {
    if (engine::Label* t = txtMode.get()) {
        t->color = colour;
    }
    if (engine::Label* s = txtHighScore.get()) {
        s->color = colour;
    }
}

void GameModeButton::SelectMode() {
    GameData::GameMode = gameMode;
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = mode_selected;
    }
    Tint(BLACK);
}

void GameModeButton::DeSelect() {
    if (engine::Image* bg = backgroundImg.get()) {
        bg->sprite = mode_unselected;
    }
    Tint(WHITE);
}

void GameModeButton::OnButtonClick() {
    if (SelectModePanel* panel = SelectModePanel::instance.get()) {
        // Every mode other than COIN goes to endless, so a new mode needs its own branch here and
        // in the event name below.
        if (gameMode == GameMode::COIN) {
            panel->SelectCoin();
        } else {
            panel->SelectEndless();
        }
    }
    CoreAnalytic::LogEvent(true,
                           gameMode == GameMode::COIN ? "first_button_coin_click" : "first_button_survival_click");
    SimpleSoundManager::PlayClickSelect();
}

void GameModeButton::OnInfoBtnClick() {
    CoreAnalytic::LogEvent(true, "first_button_info_click");
    SimpleSoundManager::PlayBtnClick();
    engine::SceneObject* panel = infoPanel.get();
    // Ignoring clicks while the panel is open keeps them from queuing further hide timers or
    // extending the current one.
    if (!panel || panel->activeSelf()) {
        return;
    }
    panel->SetActive(true);
    Invoke([this] { HideInfo(); }, INFO_SECONDS);
}

void GameModeButton::HideInfo() {
    if (engine::SceneObject* panel = infoPanel.get()) {
        panel->SetActive(false);
    }
}
