#pragma once

#include "engine/core/Callbacks.h"
#include "engine/ui/Widget.h"

namespace engine {

// An on/off switch; a click (as for Button) flips it.
class Toggle : public Widget {
public:
    bool interactable = true;
    Callbacks<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Calls onValueChanged only when the state changes.
    void SetIsOn(bool on);

    void OnDisable() override;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    bool _isOn = false;
    int _finger = -1;
};

} // namespace engine
