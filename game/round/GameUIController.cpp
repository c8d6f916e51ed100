/*
 * Switches the level's panels, controls and effects on and off as the round changes state. Start
 * wires the buttons and sets the HUD's first look; after that, other code calls the Show, Hide and
 * OnPlayer methods. A death runs through OnPlayerDie into the IEDie routine, which waits and then
 * picks the revival offer or the game-over panel. No separate state is kept for the panels:
 * OpenPanelName reads it back from which objects are active.
 */
#include "game/round/GameUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/hud/NoiseFX.h"
#include "game/player/CamMode.h"
#include "game/player/SC_FPSController.h"
#include "game/round/Timer.h"
#include "game/services/AdsManager.h"
#include "game/state/GameData.h"

namespace {

const char* CamModeName(CamMode mode) {
    switch (mode) {
    case CamMode::CAM_FPS:
        return "CAM_FPS";
    case CamMode::CAM_TPS:
        return "CAM_TPS";
    case CamMode::CAM_TOP_DOWN:
        return "CAM_TOP_DOWN";
    }
    // Reached only by a value outside the three modes, which is captioned as first person.
    return "CAM_FPS";
}

// A reference that is unset or whose object is gone is skipped, so a level may leave out any of
// these pieces.
void SetActive(const engine::Ref<engine::SceneObject>& ref, bool active) {
    if (engine::SceneObject* o = ref.get()) {
        o->SetActive(active);
    }
}

// Looks at the object's own active flag, not at whether its parents are active.
bool IsOpen(const engine::Ref<engine::SceneObject>& ref) {
    const engine::SceneObject* o = ref.get();
    return o && o->activeSelf();
}

} // namespace

void GameUIController::Start() {
    if (engine::Button* replay = replayButton.get()) {
        // The handler holds a Ref instead of the raw pointer, so it can tell at the click whether
        // the button still exists.
        engine::Ref<engine::Button> self = replay;
        replay->onClick.Subscribe([self] {
            if (engine::Button* b = self.get(); b && b->interactable) {
                // Switched off before the load, so a second click cannot ask for the scene again.
                b->interactable = false;
                engine::Engine::Current().scenes().LoadScene(GameData::mapId + 1);
            }
        });
    }
    if (engine::Button* cam = switchCamBtn.get()) {
        cam->onClick.Subscribe([this] { SwitchCam(); });
    }
    if (engine::Label* caption = txtCamBtn.get()) {
        caption->text = CamModeName(CamMode::CAM_FPS);
    }
    // The player starts first and plays the NORMAL record, so the bar stays.
    if (GameData::difficult == GameDifficult::EASY) {
        SetActive(staminaBar, false);
    }
    const int highScore = GameData::GetHighScore();
    if (engine::Label* label = txtHighScore.get()) {
        // Zero stands for no record yet; the label is then hidden instead of showing "0".
        if (highScore != 0) {
            label->text = std::to_string(highScore);
        } else {
            label->sceneObject().SetActive(false);
        }
    }
    if (engine::Button* pause = pauseBtn.get()) {
        pause->onClick.Subscribe([this] { Pause(); });
    }
    if (GameData::IsFirstTimeEnter()) {
        OpenTutorial();
    }
}

void GameUIController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        Pause();
    }
}

void GameUIController::Pause() {
    SetActive(pausePanel, true);
    // Hook: SimpleSoundManager BtnClick.
}

void GameUIController::OnPlayerDie() {
    HideSPeedy();
    SetActive(controlGroup, false);
    if (Timer* t = timer.get()) {
        t->StopCount();
    }
    // Hook: SimpleSoundManager DieSound.
    StopRoutine(_dieRoutine);
    _dieRoutine = StartRoutine(IEDie());
}

engine::Routine GameUIController::IEDie() {
    co_await engine::WaitSeconds{DIE_DELAY};
    // Asked after the wait, not at the death, so an ad that becomes ready during the delay still
    // brings the offer.
    const AdsManager* ads = AdsManager::instance.get();
    if (ads && ads->IsRewardAdsReady()) {
        ShowRevivalPanel();
    } else {
        ShowGameOver();
    }
}

void GameUIController::ShowRevivalPanel() {
    SetActive(revivalPanel, true);
    HideSPeedy();
}

void GameUIController::ShowGameOver() {
    // Closes the offer in case it was open, so it does not stay up beside the game-over panel.
    SetActive(revivalPanel, false);
    SetActive(gameoverGroup, true);
    HideSPeedy();
}

void GameUIController::ShowWin() {
    SetActive(winPanel, true);
    // Hook: SimpleSoundManager Victory.
    HideSPeedy();
}

void GameUIController::OnPlayerRevive() {
    SetActive(revivalPanel, false);
    SetActive(controlGroup, true);
    HideSPeedy();
}

// The effect and the run button trade places here, and HideSPeedy trades them back; death, win and
// revival all call that so the boost's look does not outlast them.
void GameUIController::ShowSpeedy() {
    SetActive(speedyEffect, true);
    SetActive(runButton, false);
}

void GameUIController::HideSPeedy() {
    SetActive(speedyEffect, false);
    SetActive(runButton, true);
}

void GameUIController::ShowRunTutorial() {
    SetActive(runButton, true);
    SetActive(runTutorialGroup, true);
}

// Leaves the run button as it is; only the hint goes away.
void GameUIController::HideRunTutorial() { SetActive(runTutorialGroup, false); }

void GameUIController::SetNoiseFX(float distanceToTarget) {
    if (NoiseFX* noise = noiseFX.get()) {
        noise->SetNoise(distanceToTarget);
    }
}

void GameUIController::OpenTutorial() {
    engine::Canvas* tutorial = tutorialCanvas.get();
    // Checked before anything is changed: otherwise the HUD would be off and the round frozen with
    // no tutorial to close.
    if (!tutorial) {
        return; // a level without the tutorial plays at once
    }
    if (engine::Canvas* hud = mainCanvas.get()) {
        hud->SetEnabled(false);
    }
    tutorial->SetEnabled(true);
    _tutorialFreeze.Hold("tutorial");
}

void GameUIController::CloseTutorial() {
    _tutorialFreeze.Release();
    SetActive(controlGroup, true);
    if (engine::Canvas* hud = mainCanvas.get()) {
        hud->SetEnabled(true);
    }
    if (engine::Canvas* tutorial = tutorialCanvas.get()) {
        tutorial->SetEnabled(false);
    }
}

// The order of the tests decides when several are open: pause over the revival offer gives
// "pause". PanelPilot compares these exact strings.
std::string GameUIController::OpenPanelName() const {
    if (IsOpen(pausePanel)) {
        return "pause";
    }
    if (IsOpen(winPanel)) {
        return "win";
    }
    if (IsOpen(gameoverGroup)) {
        return "game_over";
    }
    if (IsOpen(revivalPanel)) {
        return "revival";
    }
    return {};
}

void GameUIController::SwitchCam() {
    SC_FPSController* player = SC_FPSController::instance.get();
    if (!player) {
        return;
    }
    // The caption follows the mode the player reports back, so no second copy of the mode is kept
    // here.
    const CamMode mode = player->SwitchCam();
    if (engine::Label* caption = txtCamBtn.get()) {
        caption->text = CamModeName(mode);
    }
}
