#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Label;
class Slider;
} // namespace engine

// The settings rows after the two volumes: look sensitivity, field of view, head bob, static-noise
// strength, and, when there is a window, fullscreen, vsync and resolution scale; then the button
// that opens the controls page. Each change is stored and applied at once. Sliders run 0..1 over
// each setting's range (so a keyboard step is the same share of every range); on/off settings are
// buttons that flip and show ON or OFF.
class ComfortSettingRows : public engine::Component {
public:
    enum class Row { LookSensitivity, FieldOfView, HeadBob, NoiseStrength, Fullscreen, Vsync, ResolutionScale, Count };

    // Builds the rows into `area` (a rect, filled in two columns) and puts this component on it;
    // `controlsPage` is shown by the CONTROLS button.
    static ComfortSettingRows& AddTo(engine::SceneObject& area, engine::SceneObject* controlsPage);

    struct RowParts {
        engine::Ref<engine::SceneObject> root;
        engine::Ref<engine::Label> caption;
        engine::Ref<engine::Slider> slider; // for a value
        engine::Ref<engine::Button> button; // for on or off
    };
    std::vector<RowParts> rows; // by Row
    engine::Ref<engine::Button> controlsButton;
    engine::Ref<engine::SceneObject> controlsPage;

    void Start() override;
    // Shows the stored settings (and the window's) on the rows; without a window its rows hide.
    void Refresh();

    // A row's caption, as shown: "FIELD OF VIEW 75".
    std::string CaptionOf(Row row) const;

private:
    void OnSlider(Row row, float t);
    void OnFlip(Row row);
    bool _refreshing = false;
};
