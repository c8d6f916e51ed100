#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widget.h"

// A HUD button that opens the debug panel the moment a finger touches it.
class CheatButton : public engine::Widget {
public:
    engine::Ref<engine::SceneObject> cheatPanel;

protected:
    bool HandlesPointer() const override { return true; }
    void PointerDown(const engine::Touch& touch) override;
};
