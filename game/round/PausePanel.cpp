#include "game/round/PausePanel.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/player/SC_FPSController.h"
#include "game/state/GameData.h"

void PausePanel::OnFirstShow() {
    if (engine::Button* resume = resumeBtn.get()) {
        resume->onClick.Subscribe([this] { OnResumeClick(); });
    }
    if (engine::Button* menu = mainMenuBtn.get()) {
        menu->onClick.Subscribe([this] { OnMainMenuClick(); });
    }
}

void PausePanel::OnShow() {
    // Hook: BGMControl Pause(), when a music control exists.
    if (SC_FPSController* player = SC_FPSController::instance.get()) {
        player->DisableAudio();
    }
    if (engine::Label* label = highScoreTxt.get()) {
        // At every opening: a record set behind the pause shows at once.
        label->text = "HighScore: " + std::to_string(GameData::GetHighScore());
        label->sceneObject().SetActive(GameData::GameMode != GameMode::COIN);
    }
}

void PausePanel::OnHide() {
    // Hook: BGMControl Resume(), when a music control exists.
    if (SC_FPSController* player = SC_FPSController::instance.get()) {
        player->ResumeAudio();
    }
}

void PausePanel::OnResumeClick() {
    sceneObject().SetActive(false);
    // Hook: SimpleSoundManager BtnClick.
}

void PausePanel::OnMainMenuClick() { LeaveThroughInterstitial({resumeBtn, mainMenuBtn}, "MainMenu", 0); }
