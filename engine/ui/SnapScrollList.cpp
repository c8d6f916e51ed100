// The row has three motions: a drag follows the finger, a fling coasts and slows down, a snap
// closes in on one item. Only one runs at a time; a touch stops the other two.
#include "engine/ui/SnapScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

// Closer than this to its item, a snap is done.
constexpr float SNAP_DONE_PIXELS = 0.5f;
// Each drag frame's speed counts this much against the speed so far: the fling follows the
// last few frames of the drag, so a finger that stops before it lifts does not fling.
constexpr float DRAG_SPEED_WEIGHT = 0.5f;

} // namespace

std::vector<UIRect*> SnapScrollList::Items() const {
    std::vector<UIRect*> items;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->sceneObject();
        if (o.destroying()) {
            continue;
        }
        if (UIRect* r = o.GetComponent<UIRect>()) {
            items.push_back(r);
        }
    }
    return items;
}

int SnapScrollList::itemCount() const {
    return static_cast<int>(Items().size());
}

float SnapScrollList::Spacing() const {
    return spacing > 0.0f ? spacing : 1.0f;
}

float SnapScrollList::MaxScroll() const {
    return static_cast<float>(std::max(0, itemCount() - 1)) * Spacing();
}

int SnapScrollList::Nearest(float s) const {
    const int last = std::max(0, itemCount() - 1);
    return std::clamp(static_cast<int>(std::lround(s / Spacing())), 0, last);
}

int SnapScrollList::selectedIndex() const {
    return Nearest(_scroll);
}

bool SnapScrollList::atRest() const {
    return _finger < 0 && _target < 0 && _velocity == 0.0f &&
           _scroll == static_cast<float>(selectedIndex()) * Spacing();
}

void SnapScrollList::SelectItem(int index, bool instant) {
    if (_finger >= 0) {
        return; // the finger has the row
    }
    index = std::clamp(index, 0, std::max(0, itemCount() - 1));
    _velocity = 0.0f;
    if (instant) {
        _scroll = static_cast<float>(index) * Spacing();
        _target = -1;
        Layout();
        Report();
    } else {
        _target = index;
    }
}

void SnapScrollList::Step(int direction) {
    if (_finger >= 0 || direction == 0) {
        return;
    }
    const int from = _target >= 0 ? _target : selectedIndex();
    SelectItem(from + (direction > 0 ? 1 : -1));
}

void SnapScrollList::Start() {
    _scroll = std::clamp(_scroll, 0.0f, MaxScroll());
    // The opening item is no change; a screen that wants the event raises it itself.
    _reported = selectedIndex();
    Layout();
}

void SnapScrollList::Update() {
    const float dt = Time::unscaledDeltaTime();
    const float maxScroll = MaxScroll();
    if (_finger < 0) {
        if (keyboardSteps) {
            if (Input::GetKeyDown(Key::Left)) {
                Step(-1);
            }
            if (Input::GetKeyDown(Key::Right)) {
                Step(+1);
            }
        }
        if (_target < 0) {
            if (std::abs(_velocity) >= snapBelowSpeed && _velocity != 0.0f) {
                const float rate = decelerationRate > 0.0f && decelerationRate < 1.0f ? decelerationRate : 0.1f;
                _scroll += _velocity * dt;
                _velocity *= std::pow(rate, dt);
                if (_scroll <= 0.0f || _scroll >= maxScroll) {
                    _velocity = 0.0f; // ran into an end
                }
            } else {
                _velocity = 0.0f;
            }
            if (_velocity == 0.0f) {
                _target = Nearest(_scroll);
            }
        }
        if (_target >= 0) {
            _target = std::min(_target, std::max(0, itemCount() - 1));
            const float goal = static_cast<float>(_target) * Spacing();
            const float rate = snapRate > 0.0f ? snapRate : 12.0f;
            _scroll += (goal - _scroll) * (1.0f - std::exp(-rate * dt));
            if (std::abs(goal - _scroll) < SNAP_DONE_PIXELS) {
                _scroll = goal;
                _target = -1;
            }
        }
    }
    _scroll = std::clamp(_scroll, 0.0f, maxScroll);
    Layout();
    Report();
}

void SnapScrollList::OnDisable() {
    Widget::OnDisable();
    // Put away between two items, it comes back centred on the nearer one.
    _finger = -1;
    _velocity = 0.0f;
    _target = -1;
    _scroll = static_cast<float>(selectedIndex()) * Spacing();
}

void SnapScrollList::PointerDown(const Touch& touch) {
    if (_finger >= 0) {
        return;
    }
    _finger = touch.fingerId;
    _velocity = 0.0f;
    _target = -1;
}

void SnapScrollList::PointerDrag(const Touch& touch) {
    if (touch.fingerId != _finger) {
        return;
    }
    // Dragging left brings the items on the right in.
    const float before = _scroll;
    _scroll = std::clamp(_scroll - touch.deltaPosition.x, 0.0f, MaxScroll());
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        _velocity += ((_scroll - before) / dt - _velocity) * DRAG_SPEED_WEIGHT;
    }
}

void SnapScrollList::PointerUp(const Touch& touch, bool /*over*/) {
    if (touch.fingerId != _finger) {
        return;
    }
    if (touch.phase == TouchPhase::Ended) {
        PointerDrag(touch); // its last movement
    } else {
        _velocity = 0.0f; // cancelled: no fling
    }
    _finger = -1;
    if (std::abs(_velocity) < snapBelowSpeed) {
        _velocity = 0.0f;
        _target = Nearest(_scroll);
    }
}

void SnapScrollList::Layout() {
    const std::vector<UIRect*> items = Items();
    const UIRect* own = rect();
    const Rect view = own ? own->ScreenRect() : Rect{};
    const glm::vec2 half = itemSize * 0.5f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        UIRect& r = *items[i];
        const float x = static_cast<float>(i) * Spacing() - _scroll;
        r.anchorMin = r.anchorMax = glm::vec2(0.5f);
        r.offsetMin = glm::vec2(x, 0.0f) - half;
        r.offsetMax = glm::vec2(x, 0.0f) + half;
        if (hideOutside && own) {
            const float centre = view.center().x + x;
            const bool outside = centre + half.x <= view.min.x || centre - half.x >= view.max.x;
            r.sceneObject().SetActive(!outside);
        }
    }
}

void SnapScrollList::Report() {
    if (itemCount() == 0) {
        return;
    }
    const int index = selectedIndex();
    if (index != _reported) {
        _reported = index;
        onItemSelected.Invoke(index);
    }
}

} // namespace engine
