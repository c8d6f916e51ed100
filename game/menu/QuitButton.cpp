/*
 * Connects a button to the app's quit request; where quitting is not available, the object is
 * hidden and no tap handler is attached.
 */
#include "game/menu/QuitButton.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/AppQuit.h"
#include "engine/ui/Button.h"
#include "game/audio/SimpleSoundManager.h"

void QuitButton::Start() {
    if (!engine::AppQuit::available()) {
        sceneObject().SetActive(false);
        return;
    }
    if (engine::Button* b = _button.get()) {
        b->onClick.Subscribe([this] { Quit(); });
    }
}

void QuitButton::Quit() {
    SimpleSoundManager::PlayBtnClick();
    engine::AppQuit::Request();
}
