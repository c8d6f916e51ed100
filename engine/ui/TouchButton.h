#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine {

// A button held down rather than clicked (jump, run), read by name. Down in the frame a touch
// began on it or a key press came in; pressed while any touch that began on it is down.
class TouchButton : public Widget {
public:
    std::string buttonName;

    bool isPressed() const;
    // Down and pressed for one frame: the next one (so a backend calls it between frames, like
    // the other input events). Ignored while the button is disabled. Needs a UISystem.
    void PressByKey();
    // PressByKey() on every enabled button with this name: a backend's key binding.
    static void PressByKey(std::string_view name);

    // Over every enabled button with this name on an active object.
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class UISystem;

    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    bool isDown() const;
    // Turns a pending key press into this frame's press.
    void CommitKey();

    static inline std::vector<TouchButton*> _enabled;

    std::vector<int> _fingers;
    long _downFrame = -1;
    long _keyFrame = -1;
    bool _keyPending = false;
};

} // namespace engine
