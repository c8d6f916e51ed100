/*
 * Wires the two buttons once and carries out what they do: Next swaps the pages, OK records the
 * tutorial as seen, takes it off the screen and passes control to the round UI. Scene references
 * are tested before use, so an unassigned one skips its step.
 */
#include "game/hud/TutorialControl.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/round/GameUIController.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"

using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {

void ButtonSound() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::Instance.get()) {
        sounds->BtnClick();
    }
}

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) {
        o->SetActive(active);
    }
}

void EnableCanvas(const engine::Ref<engine::Canvas>& canvas, bool enabled) {
    if (engine::Canvas* c = canvas.get()) {
        c->SetEnabled(enabled);
    }
}

} // namespace

void TutorialControl::Start() {
    // A second run would subscribe the handlers again, and one press would then play the click and
    // log the closing twice.
    if (_wired) {
        return;
    }
    _wired = true;
    engine::Ref<TutorialControl> self = this;
    if (engine::Button* next = nextButton.get()) {
        next->onClick.Subscribe([self] {
            if (TutorialControl* t = self.get()) {
                t->Next();
            }
        });
    }
    if (engine::Button* ok = okButton.get()) {
        ok->onClick.Subscribe([self] {
            if (TutorialControl* t = self.get()) {
                t->OK();
            }
        });
    }
}

// The canvas alone does not tell: OK deactivates this object, which counts as closed even while
// the canvas is still enabled.
bool TutorialControl::isOpen() const {
    const engine::Canvas* canvas = tutorialCanvas.get();
    return canvas && canvas->enabled() && sceneObject().activeInHierarchy();
}

void TutorialControl::Next() {
    ButtonSound();
    Show(tut1a, false);
    Show(tut1b, true);
}

void TutorialControl::OK() {
    ButtonSound();
    GameData::CompleteFirstTimeEnter();
    // Done before the round UI is called, so isOpen() is already false inside CloseTutorial.
    sceneObject().SetActive(false);
    // The round UI holds the freeze and the controls; without one there is only the HUD to give back.
    if (GameUIController* ui = GameUIController::instance.get()) {
        ui->CloseTutorial();
    } else {
        EnableCanvas(mainCanvas, true);
        EnableCanvas(tutorialCanvas, false);
    }
    CoreAnalytic::LogEvent(true, ConstString::first_close_tutorial);
}
