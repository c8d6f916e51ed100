#pragma once

#include "engine/core/Callbacks.h"
#include "engine/ui/Widget.h"

namespace engine {

// A value picked along the x of its rect: a touch that began on it sets the value from its x, left
// edge = minValue, right edge = maxValue, as long as it lasts.
class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;
    bool interactable = true;
    Callbacks<float> onValueChanged;

    // The stored value within the current range (and rounded when wholeNumbers).
    float value() const { return Fit(_value); }
    // Clamps to the range (either order of min and max); calls onValueChanged only on a change.
    void SetValue(float value);

    void OnDisable() override;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const Touch& touch) override;
    void PointerDrag(const Touch& touch) override;
    void PointerUp(const Touch& touch, bool over) override;

private:
    float Fit(float value) const;
    void SetFromPosition(const Touch& touch);

    float _value = 0.0f;
    int _finger = -1;
};

} // namespace engine
