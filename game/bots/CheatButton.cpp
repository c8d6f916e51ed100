/*
 * Activates the panel on touch; without a panel the touch does nothing.
 */
#include "game/bots/CheatButton.h"

void CheatButton::PointerDown(const engine::Touch& /*touch*/) {
    if (engine::SceneObject* panel = cheatPanel.get()) {
        panel->SetActive(true);
    }
}
