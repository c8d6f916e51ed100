/*
 * Builds a page with a table of controls and a close button, hidden until something activates it.
 * Build lays a box on a dark full-size page, writes a header and one row for each entry of
 * Bindings, wires the button to Close and switches the page off. Close only deactivates the page,
 * so the same objects can be shown again.
 */
#include "game/menu/ControlsPage.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/round/ScreenScaledFont.h"

using engine::SceneObject;

namespace {

constexpr glm::vec4 DARK_TEXT{0.12f, 0.12f, 0.14f, 1.0f};

// Decides with hits whether the area takes the pointer. The page, box and button do; texts do not,
// so a click on the word CLOSE goes to the button under it.
SceneObject& Area(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max, bool hits) {
    SceneObject& o = engine::CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::UIRect>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    rect.raycastTarget = hits;
    return o;
}

engine::Label& Text(SceneObject& parent, const std::string& name, glm::vec2 min, glm::vec2 max, const std::string& text,
                    float size, engine::TextAlign align = engine::TextAlign::Left) {
    SceneObject& o = Area(name, parent, min, max, false);
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.color = DARK_TEXT;
    label.align = align;
    o.AddComponent<ScreenScaledFont>().baseSize = size;
    return label;
}

} // namespace

const std::vector<ControlsPage::Binding>& ControlsPage::Bindings() {
    // Built on the first call and shared by later ones. An empty string leaves its table cell
    // blank, for actions with no gamepad control.
    static const std::vector<Binding> bindings = {
        {"Move", "W A S D, arrow keys, the on-screen stick", "left stick, pad"},
        {"Look", "drag with the mouse or a finger", "right stick"},
        {"Jump", "Space", "South button"},
        {"Run on or off", "R, the run button", "shoulder buttons"},
        {"Run while held", "Left Shift", ""},
        {"Pause, back", "Escape", "Start, Back, East"},
        {"Choose in menus", "arrow keys, Enter", "pad, South"},
        {"Play again after a death", "Enter", "South"},
        {"Fullscreen", "F11, Alt+Enter", ""},
        {"Frame times", "F3", ""},
    };
    return bindings;
}

SceneObject& ControlsPage::Build(SceneObject& parent) {
    // Covers the parent and takes hits, so a click beside the box stops here and does not reach
    // the panel underneath.
    SceneObject& page = Area("Controls Page", parent, {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    page.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.7f};
    // Clear of a banner along the bottom edge.
    SceneObject& box = Area("Box", page, {0.08f, 0.16f}, {0.92f, 0.96f}, true);
    box.AddComponent<engine::Image>().sprite = "panel";
    Text(box, "Title", {0.05f, 0.86f}, {0.95f, 0.97f}, "CONTROLS", 40.0f, engine::TextAlign::Center);
    const std::vector<Binding>& bindings = Bindings();
    const float top = 0.84f;
    const float bottom = 0.2f;
    // The extra one is the header. Ten bindings give 0.64 / 11, about 0.058 of the box height per
    // line; more entries make the lines thinner while the base font size stays the same.
    const float line = (top - bottom) / static_cast<float>(bindings.size() + 1);
    auto row = [&](std::size_t i, const Binding& b, float size) {
        // Row 0 is the header, and row i starts i lines below the top. The last binding, row 10,
        // ends exactly at bottom.
        const float y1 = top - line * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Text(box, "Action " + n, {0.04f, y1 - line}, {0.3f, y1}, b.action, size);
        Text(box, "Keyboard " + n, {0.31f, y1 - line}, {0.7f, y1}, b.keyboard, size);
        Text(box, "Gamepad " + n, {0.71f, y1 - line}, {0.97f, y1}, b.gamepad, size);
    };
    row(0, {"ACTION", "KEYBOARD AND MOUSE", "GAMEPAD"}, 18.0f);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        row(i + 1, bindings[i], 16.0f);
    }
    SceneObject& close = Area("Controls Close Button", box, {0.38f, 0.04f}, {0.62f, 0.15f}, true);
    close.AddComponent<engine::Image>().sprite = "button";
    Text(close, "Text", {0.0f, 0.0f}, {1.0f, 1.0f}, "CLOSE", 30.0f, engine::TextAlign::Center);
    auto& button = close.AddComponent<engine::Button>();
    auto& self = page.AddComponent<ControlsPage>();
    // The button is a descendant of the page that holds the component, so the captured reference
    // stays within one object tree.
    button.onClick.Subscribe([&self] { self.Close(); });
    page.SetActive(false);
    return page;
}

void ControlsPage::Close() {
    SimpleSoundManager::PlayBtnClick();
    sceneObject().SetActive(false);
}
