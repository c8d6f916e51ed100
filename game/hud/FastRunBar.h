#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

struct FloatVariable;
struct RemoteConfigData;

// The speed-boost bar: the boost cell holds the time left in tenths of a second, so the bar is
// full when a boost begins and empties over the boost's length.
class FastRunBar : public engine::Component {
public:
    // The speed-boost cell; the level's player's when unset at start.
    FloatVariable* staminaSO = nullptr;
    engine::Ref<engine::Image> staminaFillImg;
    // The cell's value at the start of a boost: timeDoubleSpeed × 10, set at start.
    float maxStamina = 0.0f;
    // Where timeDoubleSpeed comes from; the running remote configuration when unset, else its default.
    const RemoteConfigData* remoteConfig = nullptr;

    void Start() override;
    void Update() override;
};
