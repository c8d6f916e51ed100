/*
 * Builds the tutorial's object tree in code: a canvas, a dimming shade that carries the
 * TutorialControl, a panel, and two pages of three hints and a button each. Small helpers create
 * the pieces and place them by anchors given as fractions of the parent, so the layout stretches
 * with the screen. Spawn then links pages, buttons and canvases to the control and the round UI,
 * all inside one object batch.
 */
#include "game/hud/TutorialTemplate.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "game/hud/TutorialControl.h"
#include "game/round/GameUIController.h"
#include "game/round/ScreenScaledFont.h"
#include "game/state/GameAssets.h"

using engine::SceneObject;

namespace {

constexpr glm::vec4 INK{0.12f, 0.1f, 0.08f, 1.0f};
// The white control icons, darkened to read on the light panel.
constexpr glm::vec4 ICON_INK{0.3f, 0.32f, 0.38f, 1.0f};
// The panel's fractions of the screen; a picture's width is its height times this to stay square
// on a 16:9 screen.
constexpr glm::vec2 PANEL_MIN{0.14f, 0.12f}, PANEL_MAX{0.86f, 0.88f};
// 0.76 * 9 / (0.72 * 16) = 0.594. On a 1920x1080 screen the panel is 1382 by 821 pixels, so a
// picture 0.27 high is 222 pixels tall and 0.27 * 0.594 of the width, again 222 pixels. On other
// aspect ratios the rect is no longer square.
constexpr float SQUARE = (PANEL_MAX.y - PANEL_MIN.y) * 9.0f / ((PANEL_MAX.x - PANEL_MIN.x) * 16.0f);

// A rect spanning the fractions `min`..`max` of its parent.
SceneObject& Area(const std::string& name, SceneObject& parent, glm::vec2 min, glm::vec2 max) {
    SceneObject& o = engine::CreateObject(name, &parent.transform());
    auto& rect = o.AddComponent<engine::UIRect>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    return o;
}

engine::Label& Text(SceneObject& parent, glm::vec2 min, glm::vec2 max, const std::string& text, float size) {
    SceneObject& o = Area("Text", parent, min, max);
    // Captions lie over the buttons, so text must let touches through to them.
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = INK;
    o.AddComponent<ScreenScaledFont>().baseSize = size;
    return label;
}

// A square picture of `height` centred on `centre`, in fractions of the panel.
void Picture(SceneObject& parent, glm::vec2 centre, float height, const std::string& sprite, glm::vec4 tint) {
    const glm::vec2 half{0.5f * height * SQUARE, 0.5f * height};
    SceneObject& o = Area("Picture", parent, centre - half, centre + half);
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = tint;
}

// Three pictures in a row, each over its caption; a hint without a sprite shows `symbol` large.
struct Hint {
    std::string sprite;
    std::string caption;
    std::string symbol{};
    glm::vec4 tint{1.0f};
};

void Hints(SceneObject& page, const Hint (&hints)[3]) {
    for (int i = 0; i < 3; ++i) {
        // Columns start at 0.05, 0.36 and 0.67 and are 0.29 wide, which leaves gaps of 0.02 and
        // ends the last at 0.96.
        const float left = 0.05f + 0.31f * static_cast<float>(i);
        if (hints[i].sprite.empty()) {
            Text(page, {left, 0.47f}, {left + 0.29f, 0.75f}, hints[i].symbol, 64.0f);
        } else {
            // The middle of the box a symbol would fill: 0.61 lies halfway between 0.47 and 0.75.
            Picture(page, {left + 0.145f, 0.61f}, 0.27f, hints[i].sprite, hints[i].tint);
        }
        Text(page, {left, 0.24f}, {left + 0.29f, 0.46f}, hints[i].caption, 22.0f);
    }
}

engine::Button& PageButton(SceneObject& page, const char* name, const char* caption) {
    SceneObject& o = Area(name, page, {0.38f, 0.05f}, {0.62f, 0.2f});
    o.AddComponent<engine::Image>().sprite = "button";
    Text(o, {0.0f, 0.0f}, {1.0f, 1.0f}, caption, 26.0f);
    return o.AddComponent<engine::Button>();
}

SceneObject& Page(const char* name, SceneObject& panel, const char* title, const char* step) {
    SceneObject& page = Area(name, panel, {0.0f, 0.0f}, {1.0f, 1.0f});
    // A page covers the whole panel and is there for layout alone, so it takes no touches.
    page.GetComponent<engine::UIRect>()->raycastTarget = false;
    Text(page, {0.05f, 0.8f}, {0.95f, 0.95f}, title, 34.0f);
    engine::Label& counter = Text(page, {0.8f, 0.05f}, {0.95f, 0.15f}, step, 16.0f);
    counter.align = engine::TextAlign::Right;
    return page;
}

} // namespace

TutorialControl& TutorialTemplate::Spawn(GameUIController& ui) {
    engine::ObjectBatch batch; // the links are set before anything wakes
    SceneObject& root = engine::CreateObject("Tutorial Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SORTING_ORDER;

    // The dimmed screen takes every touch, so nothing of the frozen round under it can be tapped.
    SceneObject& shade = Area("Tutorial", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    shade.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    // On the shade, not on the canvas root: the control deactivates its own object on OK, which
    // takes the shade and both pages away while the root stays active.
    auto& tutorial = shade.AddComponent<TutorialControl>();
    SceneObject& panel = Area("Panel", shade, PANEL_MIN, PANEL_MAX);
    panel.AddComponent<engine::Image>().sprite = "panel";

    SceneObject& first = Page("Tut1a", panel, "How to play", "1 / 2");
    Hints(first, {{"joystick_base", "Move with the stick", "", ICON_INK},
                  {"", "Drag anywhere else to look around", "\u2190 \u2192"},
                  {"icon_run", "Tap to run; running uses stamina", "", ICON_INK}});
    tutorial.nextButton = PageButton(first, "Next Button", "Next");

    SceneObject& second = Page("Tut1b", panel, "Run from the nextbots", "2 / 2");
    Hints(second, {{GameAssets::Path("textures/icons/meo.png"), "A nextbot that sees you gives chase"},
                   {"icon_heart", "A strike costs health; it comes back slowly"},
                   {"icon_coin", "Survive as long as you can, or find ten coins"}});
    tutorial.okButton = PageButton(second, "OK Button", "OK");
    // Matches Next, which hides the first page and shows this one.
    second.SetActive(false);

    tutorial.tut1a = first;
    tutorial.tut1b = second;
    tutorial.tutorialCanvas = canvas;
    // Copied here, so the round UI's HUD canvas has to be set before Spawn is called.
    tutorial.mainCanvas = ui.mainCanvas;
    ui.tutorialCanvas = canvas;
    canvas.SetEnabled(false);
    return tutorial;
}
