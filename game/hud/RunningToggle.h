#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Toggle;
}

struct BooleanVariable;

// A toggle that shows the run-toggle cell: its on-state follows the cell every frame.
class RunningToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> runningToggle;
    BooleanVariable* runningVariable = nullptr;

    void Update() override;
};
