/*
 * Declares a difficulty item: the value it stores when chosen and the widgets that show whether it
 * is the chosen one.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/GameDifficult.h"

namespace engine {
class Button;
class Label;
} // namespace engine

// One difficulty of the difficulty panel; a tap chooses it.
class DifficultItemUI : public engine::Component {
public:
    // Copied to GameData::difficult on selection, so an item for another difficulty must have this
    // set.
    GameDifficult _difficult = GameDifficult::NORMAL;
    engine::Ref<engine::SceneObject> selectedIndicator;
    engine::Ref<engine::Label> txtDifficult;
    engine::Ref<engine::Button> _button;
    // A single argument fills all four components, giving opaque white.
    glm::vec4 deSelectColor{1.0f};
    glm::vec4 selectedColor{0.0f, 0.0f, 0.0f, 1.0f};

    void Start() override;

    void SelectDifficult();
    void DeSelect();
};
