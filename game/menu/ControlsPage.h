#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

// The controls page of the settings: what each key, mouse action and gamepad button does, in a
// table, over the settings panel until its CLOSE button is pressed.
class ControlsPage : public engine::Component {
public:
    struct Binding {
        std::string action;
        std::string keyboard; // keyboard and mouse
        std::string gamepad;
    };
    // The game's bindings as the desktop sets them up.
    static const std::vector<Binding>& Bindings();

    // A closed page filling `parent`, with this component on it.
    static engine::SceneObject& Build(engine::SceneObject& parent);

    void Close();
};
