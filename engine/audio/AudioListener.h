#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, and the global pause and volume of all sound.
class AudioListener : public Component {
public:
    // Paused emitters keep their place and go on when unpaused; Play while paused starts them paused.
    static void SetPause(bool paused);
    static bool paused() { return _paused; }
    // Scales every emitter's volume; 0..1.
    static inline float volume = 1.0f;

private:
    static inline bool _paused = false;
};

} // namespace engine
