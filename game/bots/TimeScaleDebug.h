#pragma once

#include "engine/core/Component.h"

// Logs the time scale every frame, to watch pauses and slow motion in a trace.
class TimeScaleDebug : public engine::Component {
public:
    void Update() override;
};
