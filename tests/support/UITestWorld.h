#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "support/TestWorld.h"

// A TestWorld with input and UI systems in their frame order, a scripted hand, and UI builders.
class UITestWorld : public TestWorld {
public:
    UITestWorld() {
        engine.AddSystem(input);
        engine.AddSystem(ui);
    }

    engine::SceneObject& Canvas(int sortingOrder = 0, const std::string& name = "canvas") {
        engine::SceneObject& o = engine::CreateObject(name);
        o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return o;
    }

    // A widget at a fixed pixel rect, relative to the bottom-left corner of its parent's rect.
    template <typename W>
    W& Add(engine::SceneObject& parent, engine::Rect pixels, const std::string& name = "element") {
        engine::SceneObject& o = engine::CreateObject(name, &parent.transform());
        auto& r = o.AddComponent<engine::UIRect>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.offsetMin = pixels.min;
        r.offsetMax = pixels.max;
        return o.AddComponent<W>();
    }

    engine::InputSystem input;
    engine::UISystem ui;
    engine::ScriptedInput hand{input};
};
