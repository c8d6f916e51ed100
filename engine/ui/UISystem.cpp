// Touch routing. Nothing here is cached between frames except which widget holds which finger,
// and that only as a weak reference: widget callbacks may rebuild the UI under our feet.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

bool HasLiveWidget(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<const Widget*>(c.get()) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool Usable(const Ref<Widget>& w) {
    return w && w->isActiveAndEnabled();
}

} // namespace

UISystem::UISystem() {
    if (_current) {
        Log::Warning("A second UISystem was made; the newest one is current");
    }
    _current = this;
}

UISystem::~UISystem() {
    if (Engine::HasCurrent()) {
        Engine::Current().RemoveSystem(*this);
    }
    if (_current == this) {
        _current = nullptr;
    }
}

Widget* UISystem::HandlerFrom(SceneObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        const SceneObject& o = t->sceneObject();
        for (const auto& c : o.components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (w && w->isActiveAndEnabled() && w->HandlesPointer()) {
                return w;
            }
        }
        if (o.GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

bool UISystem::HitIn(SceneObject& object, glm::vec2 position, Hit& hit) {
    if (!object.activeInHierarchy() || object.destroying()) {
        return false;
    }
    // Reverse draw order: later children (and theirs) lie on top of earlier ones and of the parent.
    const std::vector<Transform*>& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SceneObject& child = (*it)->sceneObject();
        if (child.GetComponent<Canvas>()) {
            continue; // a UI of its own, tried in its own turn
        }
        if (HitIn(child, position, hit)) {
            return true;
        }
    }
    UIRect* rect = object.GetComponent<UIRect>();
    // The place first: most rects are not under the finger.
    if (rect && rect->raycastTarget && rect->isActiveAndEnabled() && rect->ScreenRect().Contains(position) &&
        HasLiveWidget(object)) {
        hit.rect = rect;
        hit.handler = HandlerFrom(object);
        return true;
    }
    return false;
}

UISystem::Hit UISystem::HitAt(glm::vec2 position) {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
    Hit hit;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (HitIn((*it)->sceneObject(), position, hit)) {
            break;
        }
    }
    return hit;
}

bool UISystem::IsPointerOverUI(glm::vec2 position) {
    return HitAt(position).rect != nullptr;
}

bool UISystem::IsPointerOverUI(int fingerId) {
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == fingerId) {
            return IsPointerOverUI(t.position);
        }
    }
    return false;
}

bool UISystem::TouchBeganOverUI(int fingerId) {
    return _current && _current->_captures.contains(fingerId);
}

void UISystem::BeginFrame() {
    InputSystem* input = InputSystem::Current();
    if (!input || input->_committedFrame != Time::frameCount()) {
        if (!_orderReported) {
            _orderReported = true;
            Log::Error("UISystem: the InputSystem has not run this frame; add it to the engine before the UISystem");
        }
        return;
    }
    // Copies: callbacks below may enable or disable buttons and feed input.
    const std::vector<TouchButton*> buttons = TouchButton::_enabled;
    for (TouchButton* b : buttons) {
        b->CommitKey();
    }
    const std::vector<Touch> touches = Input::touches();
    // A finger no longer listed has ended (or the input was replaced).
    std::erase_if(_captures, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });

    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            const Hit hit = HitAt(touch.position);
            if (!hit.rect) {
                _captures.erase(touch.fingerId);
                continue;
            }
            _captures[touch.fingerId] = Capture{Ref<Widget>(hit.handler)};
            if (hit.handler) {
                hit.handler->PointerDown(touch);
            }
            continue;
        }
        auto it = _captures.find(touch.fingerId);
        if (it == _captures.end()) {
            continue;
        }
        // A copy, so nothing below leans on the map entry once a callback has run.
        const Ref<Widget> handler = it->second.handler;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            if (Usable(handler)) {
                const bool over = touch.phase == TouchPhase::Ended && HitAt(touch.position).handler == handler.get();
                handler->PointerUp(touch, over);
            }
        } else if (Usable(handler)) {
            handler->PointerDrag(touch);
        }
    }
}

} // namespace engine
