/*
 * Builds a two-column grid of setting rows and keeps it in step with ComfortSettings and the
 * window. AddTo creates the widgets and wires them to OnSlider and OnFlip; those write the new
 * value and then call Refresh, which reads the settings back and redraws the rows. Refresh moves
 * the sliders itself, so _refreshing keeps those moves from being taken for user input. RangeOf
 * serves both directions, from a setting to the slider's 0..1 and back.
 */
#include "game/menu/ComfortSettingRows.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/WindowControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIRect.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/round/ScreenScaledFont.h"
#include "game/state/ComfortSettings.h"

using engine::SceneObject;
using Row = ComfortSettingRows::Row;

namespace {

constexpr glm::vec4 DARK_TEXT{0.12f, 0.12f, 0.14f, 1.0f};
// The settings box is dark: its captions are light, as the volumes' are.
constexpr glm::vec4 LIGHT_TEXT{0.93f, 0.94f, 0.97f, 1.0f};
// Two columns of four give eight cells: the seven rows fill cells 0 to 6 and the CONTROLS button
// takes cell 7. One more row needs a larger grid.
constexpr int COLUMNS = 2;
constexpr int ROWS_PER_COLUMN = 4;

// Indexed by Row, so the order must match the enum. The names also become part of the row objects'
// names.
const char* const NAMES[] = {"LOOK SPEED", "FIELD OF VIEW", "HEAD BOB",  "STATIC NOISE",
                             "FULLSCREEN", "VSYNC",         "RESOLUTION"};

// These rows read and write WindowControl instead of ComfortSettings, so they need a window to
// work on.
bool IsWindowRow(Row row) {
    return row == Row::Fullscreen || row == Row::Vsync || row == Row::ResolutionScale;
}

// Rows that get an on/off button; the others get a slider.
bool IsFlip(Row row) {
    return row == Row::HeadBob || row == Row::Fullscreen || row == Row::Vsync;
}

SceneObject& Area(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max) {
    SceneObject& o = engine::CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::UIRect>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    return o;
}

engine::Label& Text(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max, const std::string& text,
                    float size, glm::vec4 color = DARK_TEXT) {
    SceneObject& o = Area(name, parent, min, max);
    // Keeps text out of hit testing, so a caption lying on a button leaves the click to the
    // button.
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.color = color;
    o.AddComponent<ScreenScaledFont>().baseSize = size;
    return label;
}

engine::Button& TextButton(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max,
                           const std::string& text, float size) {
    SceneObject& o = Area(name, parent, min, max);
    o.AddComponent<engine::Image>().sprite = "button";
    Text("Text", o, {0.0f, 0.0f}, {1.0f, 1.0f}, text, size);
    return o.AddComponent<engine::Button>();
}

// A setting's range, for the sliders' 0..1.
struct Range {
    float lo, hi;
};

Range RangeOf(Row row) {
    switch (row) {
    case Row::LookSensitivity:
        return {ComfortSettings::MIN_LOOK_SENSITIVITY, ComfortSettings::MAX_LOOK_SENSITIVITY};
    case Row::FieldOfView:
        return {ComfortSettings::MIN_FIELD_OF_VIEW, ComfortSettings::MAX_FIELD_OF_VIEW};
    // The low end comes from the window, so it is asked for on each call; 0.5 stands in when there
    // is no window.
    case Row::ResolutionScale: {
        const engine::WindowControl* w = engine::WindowControl::Current();
        return {w ? w->minResolutionScale() : 0.5f, 1.0f};
    }
    default:
        return {0.0f, 1.0f};
    }
}

} // namespace

ComfortSettingRows& ComfortSettingRows::AddTo(SceneObject& area, SceneObject* controlsPage) {
    auto& self = area.AddComponent<ComfortSettingRows>();
    self.controlsPage = controlsPage;
    // Count is the last enumerator, so its value is the number of real rows.
    const int count = static_cast<int>(Row::Count);
    self.rows.resize(static_cast<std::size_t>(count));
    const float w = 1.0f / COLUMNS;
    const float h = 1.0f / ROWS_PER_COLUMN;
    auto cell = [&](int i, const std::string& name) -> SceneObject& {
        const int column = i / ROWS_PER_COLUMN;
        const int line = i % ROWS_PER_COLUMN;
        const float x0 = w * static_cast<float>(column);
        const float y1 = 1.0f - h * static_cast<float>(line);
        return Area(name, area, {x0 + 0.01f, y1 - h + 0.01f}, {x0 + w - 0.01f, y1 - 0.01f});
    };
    for (int i = 0; i < count; ++i) {
        const Row row = static_cast<Row>(i);
        SceneObject& root = cell(i, std::string(NAMES[i]) + " Row");
        root.GetComponent<engine::UIRect>()->raycastTarget = false;
        RowParts& parts = self.rows[static_cast<std::size_t>(i)];
        parts.root = root;
        engine::Label& caption = Text("Caption", root, {0.0f, 0.0f}, {0.56f, 1.0f}, NAMES[i], 17.0f, LIGHT_TEXT);
        caption.align = engine::TextAlign::Left;
        parts.caption = caption;
        if (IsFlip(row)) {
            engine::Button& b = TextButton("Switch", root, {0.6f, 0.1f}, {0.98f, 0.9f}, "ON", 17.0f);
            parts.button = b;
            // The row is captured by value because the loop variable is gone by the time of a
            // click. The component is captured by reference, so it must live as long as the button
            // can be clicked.
            b.onClick.Subscribe([&self, row] { self.OnFlip(row); });
        } else {
            SceneObject& s = Area("Slider", root, {0.58f, 0.25f}, {0.98f, 0.75f});
            auto& slider = s.AddComponent<engine::Slider>();
            slider.minValue = 0.0f;
            slider.maxValue = 1.0f;
            parts.slider = slider;
            slider.onValueChanged.Subscribe([&self, row](float t) { self.OnSlider(row, t); });
        }
    }
    engine::Button& controls =
        TextButton("Controls Button", cell(count, "Controls Row"), {0.2f, 0.1f}, {0.98f, 0.9f}, "CONTROLS", 17.0f);
    self.controlsButton = controls;
    controls.onClick.Subscribe([&self] {
        SimpleSoundManager::PlayBtnClick();
        if (SceneObject* page = self.controlsPage.get()) {
            page->SetActive(true);
        }
    });
    return self;
}

// The rows are built with bare captions and switches that read ON, so the real values first appear
// with this refresh.
void ComfortSettingRows::Start() {
    Refresh();
}

// On/off rows leave the value empty and show just their name, since the state is on the button. A
// noise strength of 0.35 gives "STATIC NOISE 35%".
std::string ComfortSettingRows::CaptionOf(Row row) const {
    const ComfortSettings s = ComfortSettings::Current();
    const engine::WindowControl* window = engine::WindowControl::Current();
    char value[32] = "";
    switch (row) {
    case Row::LookSensitivity:
        std::snprintf(value, sizeof value, " %.0f", s.lookSensitivity);
        break;
    case Row::FieldOfView:
        std::snprintf(value, sizeof value, " %.0f", s.fieldOfView);
        break;
    case Row::NoiseStrength:
        std::snprintf(value, sizeof value, " %.0f%%", s.noiseStrength * 100.0f);
        break;
    case Row::ResolutionScale:
        std::snprintf(value, sizeof value, " %.0f%%", (window ? window->resolutionScale() : 1.0f) * 100.0f);
        break;
    default:
        break;
    }
    return std::string(NAMES[static_cast<int>(row)]) + value;
}

void ComfortSettingRows::Refresh() {
    // SetValue below can raise onValueChanged. While this flag is set OnSlider returns at once, so
    // a refresh neither stores a setting nor starts another refresh.
    _refreshing = true;
    const ComfortSettings s = ComfortSettings::Current();
    engine::WindowControl* window = engine::WindowControl::Current();
    for (int i = 0; i < static_cast<int>(Row::Count); ++i) {
        const Row row = static_cast<Row>(i);
        RowParts& parts = rows[static_cast<std::size_t>(i)];
        if (SceneObject* root = parts.root.get()) {
            // Set on each refresh in both directions, so a hidden row comes back once there is a
            // window.
            root->SetActive(!IsWindowRow(row) || window);
        }
        // The window cases in the switch below use the pointer without a test and rely on this
        // check.
        if (IsWindowRow(row) && !window) {
            continue;
        }
        float value = 0.0f;
        bool on = false;
        switch (row) {
        case Row::LookSensitivity:
            value = s.lookSensitivity;
            break;
        case Row::FieldOfView:
            value = s.fieldOfView;
            break;
        case Row::HeadBob:
            on = s.headBob;
            break;
        case Row::NoiseStrength:
            value = s.noiseStrength;
            break;
        case Row::Fullscreen:
            on = window->fullscreen();
            break;
        case Row::Vsync:
            on = window->vsync();
            break;
        case Row::ResolutionScale:
            value = window->resolutionScale();
            break;
        case Row::Count:
            break;
        }
        if (engine::Slider* slider = parts.slider.get()) {
            const Range r = RangeOf(row);
            // Maps the setting to its share of the range: 75 in a range of 50 to 100 gives 0.5. An
            // empty range gives 0 instead of a division by zero.
            slider->SetValue(r.hi > r.lo ? (value - r.lo) / (r.hi - r.lo) : 0.0f);
        }
        if (engine::Button* b = parts.button.get()) {
            // The ON or OFF text is a child of the button, made by TextButton.
            if (auto* label = b->sceneObject().GetComponentInChildren<engine::Label>(true)) {
                label->text = on ? "ON" : "OFF";
            }
        }
        if (engine::Label* caption = parts.caption.get()) {
            caption->text = CaptionOf(row);
        }
    }
    _refreshing = false;
}

void ComfortSettingRows::OnSlider(Row row, float t) {
    if (_refreshing) {
        return;
    }
    const Range r = RangeOf(row);
    // The inverse of the mapping in Refresh: 0.5 on a range of 0.5 to 1.0 gives 0.75.
    const float value = r.lo + t * (r.hi - r.lo);
    // Starts from the current settings, so that storing one changed field keeps the others.
    ComfortSettings s = ComfortSettings::Current();
    switch (row) {
    case Row::LookSensitivity:
        s.lookSensitivity = std::round(value);
        break;
    case Row::FieldOfView:
        s.fieldOfView = std::round(value);
        break;
    case Row::NoiseStrength:
        // For example, 0.33 times 20 is 6.6, which rounds to 7 and is stored as 0.35.
        s.noiseStrength = std::round(value * 20.0f) / 20.0f; // 5 % steps
        break;
    case Row::ResolutionScale:
        // The scale is held by the window, so this case refreshes and returns without reaching
        // ComfortSettings::Change.
        if (engine::WindowControl* window = engine::WindowControl::Current()) {
            window->SetResolutionScale(std::round(value * 20.0f) / 20.0f);
        }
        Refresh();
        return;
    default:
        return;
    }
    ComfortSettings::Change(s);
    // Moves the slider from where it was dragged to the rounded value and updates the caption.
    Refresh();
}

void ComfortSettingRows::OnFlip(Row row) {
    SimpleSoundManager::PlayClickSelect();
    engine::WindowControl* window = engine::WindowControl::Current();
    // Each branch flips the state as it is now, not what the button's text says. The refresh at
    // the end then shows what the settings or the window report, even if a request had no effect.
    if (row == Row::HeadBob) {
        ComfortSettings s = ComfortSettings::Current();
        s.headBob = !s.headBob;
        ComfortSettings::Change(s);
    } else if (row == Row::Fullscreen && window) {
        window->SetFullscreen(!window->fullscreen());
    } else if (row == Row::Vsync && window) {
        window->SetVsync(!window->vsync());
    }
    Refresh();
}
