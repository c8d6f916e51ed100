/*
 * Works out a label's font size afresh from the current screen height, so a value written straight
 * to fontSize does not last.
 */
#include "game/round/ScreenScaledFont.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"

// A height of 1080 gives 1.5; 300 would give about 0.42 and is raised to 0.5.
float ScreenScaledFont::Scale() { return std::clamp(engine::Input::screenSize().y / 720.0f, 0.5f, 2.0f); }

void ScreenScaledFont::Apply() {
    if (auto* label = sceneObject().GetComponent<engine::Label>()) {
        label->fontSize = baseSize * Scale();
    }
}
