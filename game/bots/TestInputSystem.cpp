/*
 * Polls one touch button by name each frame and keeps no state of its own.
 */
#include "game/bots/TestInputSystem.h"

#include "engine/core/Log.h"
#include "engine/ui/TouchButton.h"

void TestInputSystem::Update() {
    if (engine::TouchButton::GetButtonDown(transformButton)) {
        engine::Log::Info("Transform");
    }
}
