/*
 * Gives the menu keyboard control by keeping one focused widget within the top panel and drawing a
 * ring around it. Update drops the focus when the top panel changes, turns a key press into a
 * Back, a slider step, a button press or a Move, and then lets PlaceRing match the ring to the
 * result. Move gathers its candidates afresh for a key press, so widgets that appear, close or
 * become disabled need no registration here.
 */
#include "game/menu/MenuNavigator.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UIRect.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/menu/UIFlowManager.h"

namespace {

// Walks depth first, so the first entry, which Move takes as the starting focus, is the earliest
// usable widget in child order. An inactive object ends the walk for its whole subtree.
void Collect(engine::SceneObject& o, std::vector<engine::Widget*>& out) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (auto* b = o.GetComponent<engine::Button>(); b && b->interactable && b->enabled()) {
        out.push_back(b);
    } else if (auto* s = o.GetComponent<engine::Slider>(); s && s->interactable && s->enabled()) {
        out.push_back(s);
    }
    for (engine::Transform* child : o.transform().children()) {
        Collect(child->sceneObject(), out);
    }
}

glm::vec2 Centre(const engine::Widget& w) {
    const engine::UIRect* r = w.rect();
    return r ? r->ScreenRect().center() : glm::vec2(0.0f);
}

} // namespace

void MenuNavigator::Awake() {
    engine::SceneObject& ring = engine::CreateObject("Focus Ring", &transform());
    auto& rect = ring.AddComponent<engine::UIRect>();
    // With both anchors on the canvas corner, the offsets alone define the ring's rectangle, so
    // PlaceRing can write screen coordinates straight into them.
    rect.anchorMin = rect.anchorMax = glm::vec2(0.0f);
    rect.raycastTarget = false;
    ring.AddComponent<engine::Image>().sprite = "focus_ring";
    ring.SetActive(false);
    _ring = ring;
}

std::vector<engine::Widget*> MenuNavigator::Focusables() const {
    std::vector<engine::Widget*> out;
    if (engine::SceneObject* panel = _panel.get()) {
        Collect(*panel, out);
    }
    return out;
}

void MenuNavigator::Move(glm::vec2 direction) {
    const std::vector<engine::Widget*> all = Focusables();
    if (all.empty()) {
        return;
    }
    engine::Widget* current = _focused.get();
    // A focus that was hidden or disabled since the last key no longer appears in the list; the
    // move then restarts at the first widget instead of measuring from it.
    if (!current || std::find(all.begin(), all.end(), current) == all.end()) {
        _focused = all.front();
        return;
    }
    // The nearest widget ahead, counting sideways distance double so a row wins over a diagonal.
    const glm::vec2 from = Centre(*current);
    engine::Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Widget* w : all) {
        if (w == current) {
            continue;
        }
        const glm::vec2 d = Centre(*w) - from;
        const float ahead = glm::dot(d, direction);
        // Skips widgets level with or behind the current one. A zero direction makes this true for
        // the whole list, so the focus stays put.
        if (ahead <= 1.0f) {
            continue;
        }
        const float side = std::abs(d.x * direction.y - d.y * direction.x);
        // Going right, a widget at (200, 0) scores 200 while one at (120, 60) scores 120 + 2 * 60
        // = 240, so the first wins although the second is closer ahead.
        const float score = ahead + 2.0f * side;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (best) {
        _focused = best;
    }
}

void MenuNavigator::PlaceRing() {
    engine::SceneObject* ring = _ring.get();
    if (!ring) {
        return;
    }
    engine::Widget* w = _focused.get();
    const bool show = _shown && w && w->sceneObject().activeInHierarchy() && w->rect();
    ring->SetActive(show);
    if (show) {
        const engine::Rect r = w->rect()->ScreenRect();
        auto* rect = ring->GetComponent<engine::UIRect>();
        rect->offsetMin = r.min - glm::vec2(6.0f);
        rect->offsetMax = r.max + glm::vec2(6.0f);
    }
}

void MenuNavigator::Update() {
    UIFlowManager* flow = UIFlowManager::instance.get();
    if (!flow) {
        return;
    }
    engine::SceneObject* top = flow->TopPanel();
    // Must come before the keys are handled, or Enter could press a button of the panel that was
    // just left.
    if (top != _panel.get()) {
        _panel = top;
        _focused.Reset();
    }
    using engine::Input;
    using engine::Key;
    const bool escape = Input::GetKeyDown(Key::Escape);
    const bool enter = Input::GetKeyDown(Key::Enter);
    const bool left = Input::GetKeyDown(Key::Left);
    const bool right = Input::GetKeyDown(Key::Right);
    const bool up = Input::GetKeyDown(Key::Up);
    const bool down = Input::GetKeyDown(Key::Down);
    if (escape) {
        SimpleSoundManager::PlayBtnClick();
        flow->Back();
    } else if (left || right || up || down || enter) {
        // Remembered before _shown is set, because the first key must reveal the ring without also
        // pressing or moving anything.
        const bool wasShown = _shown;
        _shown = true;
        auto* slider = dynamic_cast<engine::Slider*>(_focused.get());
        if (!_focused || !wasShown) {
            Move({0.0f, 0.0f}); // the first key only shows where the focus is
        } else if ((left || right) && !slider && _panel &&
                   _panel->GetComponentInChildren<engine::SnapScrollList>() != nullptr) {
            // The panel's list steps on Left and Right itself.
        } else if (slider && (left || right)) {
            slider->SetValue(slider->value() + (right ? SLIDER_STEP : -SLIDER_STEP));
        } else if (left || right || up || down) {
            Move({right ? 1.0f : (left ? -1.0f : 0.0f), up ? 1.0f : (down ? -1.0f : 0.0f)});
        } else if (auto* button = dynamic_cast<engine::Button*>(_focused.get()); button && button->interactable) {
            button->onClick.Invoke();
        }
    }
    // Runs on frames without a key too, so the ring follows layout changes and disappears once its
    // widget is hidden.
    PlaceRing();
}
