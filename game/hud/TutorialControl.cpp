#include "game/hud/TutorialControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/audio/SimpleSoundManager.h"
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

bool TutorialControl::OpenOnFirstRound() {
    if (!GameData::IsFirstTimeEnter()) {
        EnableCanvas(tutorialCanvas, false);
        return false;
    }
    Open();
    return true;
}

void TutorialControl::Open() {
    EnableCanvas(mainCanvas, false);
    EnableCanvas(tutorialCanvas, true);
    Show(tut1a, true);
    Show(tut1b, false);
    _freeze.Hold("tutorial");
    engine::Trace::Event("panel", {{"name", "tutorial"}, {"open", true}});
}

void TutorialControl::Next() {
    ButtonSound();
    Show(tut1a, false);
    Show(tut1b, true);
}

void TutorialControl::OK() {
    ButtonSound();
    GameData::CompleteFirstTimeEnter();
    sceneObject().SetActive(false);
    _freeze.Release();
    Show(controlGroup, true);
    EnableCanvas(mainCanvas, true);
    EnableCanvas(tutorialCanvas, false);
    engine::Trace::Event("panel", {{"name", "tutorial"}, {"open", false}});
    CoreAnalytic::LogEvent(true, ConstString::first_close_tutorial);
}
