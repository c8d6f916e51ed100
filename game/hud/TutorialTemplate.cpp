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
#include "game/state/GameAssets.h"

using engine::SceneObject;

namespace {

constexpr glm::vec4 INK{0.12f, 0.1f, 0.08f, 1.0f};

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
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    auto& label = o.AddComponent<engine::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = INK;
    return label;
}

void Picture(SceneObject& parent, glm::vec2 min, glm::vec2 max, const std::string& sprite) {
    SceneObject& o = Area("Picture", parent, min, max);
    o.GetComponent<engine::UIRect>()->raycastTarget = false;
    o.AddComponent<engine::Image>().sprite = sprite;
}

// Three pictures in a row, each over its caption; a hint without a sprite shows `symbol` large.
struct Hint {
    std::string sprite;
    std::string caption;
    std::string symbol{};
};

void Hints(SceneObject& page, const Hint (&hints)[3]) {
    for (int i = 0; i < 3; ++i) {
        const float left = 0.05f + 0.31f * static_cast<float>(i);
        if (hints[i].sprite.empty()) {
            Text(page, {left, 0.47f}, {left + 0.29f, 0.75f}, hints[i].symbol, 64.0f);
        } else {
            Picture(page, {left + 0.08f, 0.47f}, {left + 0.21f, 0.75f}, hints[i].sprite);
        }
        Text(page, {left, 0.24f}, {left + 0.29f, 0.46f}, hints[i].caption, 20.0f);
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
    page.GetComponent<engine::UIRect>()->raycastTarget = false;
    Text(page, {0.05f, 0.8f}, {0.95f, 0.95f}, title, 34.0f);
    engine::Label& counter = Text(page, {0.8f, 0.05f}, {0.95f, 0.15f}, step, 16.0f);
    counter.align = engine::TextAlign::Right;
    return page;
}

} // namespace

TutorialControl& TutorialTemplate::Spawn(engine::Canvas* mainCanvas, SceneObject* controlGroup) {
    engine::ObjectBatch batch;
    SceneObject& root = engine::CreateObject("Tutorial Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SORTING_ORDER;

    // The dimmed screen takes every touch, so nothing of the frozen round under it can be tapped.
    SceneObject& shade = Area("Tutorial", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    shade.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
    auto& tutorial = shade.AddComponent<TutorialControl>();
    SceneObject& panel = Area("Panel", shade, {0.14f, 0.12f}, {0.86f, 0.88f});
    panel.AddComponent<engine::Image>().sprite = "panel";

    SceneObject& first = Page("Tut1a", panel, "How to play", "1 / 2");
    Hints(first, {{"joystick_base", "Move with the stick"},
                  {"", "Drag anywhere else to look around", "\u2190 \u2192"},
                  {"icon_run", "Tap to run; running uses stamina"}});
    tutorial.nextButton = PageButton(first, "Next Button", "Next");

    SceneObject& second = Page("Tut1b", panel, "Run from the nextbots", "2 / 2");
    Hints(second, {{GameAssets::Path("textures/icons/meo.png"), "A nextbot that sees you gives chase"},
                   {"icon_heart", "A strike costs health; it comes back slowly"},
                   {"icon_coin", "Survive as long as you can, or find ten coins"}});
    tutorial.okButton = PageButton(second, "OK Button", "OK");
    second.SetActive(false);

    tutorial.tut1a = first;
    tutorial.tut1b = second;
    tutorial.tutorialCanvas = canvas;
    tutorial.mainCanvas = mainCanvas;
    tutorial.controlGroup = controlGroup;
    canvas.SetEnabled(false);
    return tutorial;
}
