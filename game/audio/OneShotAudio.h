#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioEmitter;
}

// Ends a one-off sound's object when its clip has played out. The clip runs on the sound's own
// clock (real time × pitch, held while the listener pauses everything), so a sound started as the
// game freezes still plays to its end and its object still goes.
class OneShotAudio : public engine::Component {
public:
    engine::Ref<engine::AudioEmitter> audioSource;
    // Seconds of sound left; the clip's length when it starts.
    float remaining = 0.0f;

    void Update() override;
};
