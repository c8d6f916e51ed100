#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, and the global pause and volume of all sound. Positional emitters are
// heard from the current listener: the one enabled last among those active and enabled.
class AudioListener : public Component {
public:
    // The game's pause of all sound. Paused emitters keep their place and go on when unpaused; Play
    // while paused starts them paused.
    static void SetPause(bool paused);
    // Held by the audio system while the app is paused. Kept apart from the game's pause, so the
    // app coming back never wakes sound the game paused, nor the reverse.
    static void SetAppPaused(bool paused);
    // Either pause holds.
    static bool paused() { return _paused || _appPaused; }
    static bool appPaused() { return _appPaused; }
    // Scales every emitter's volume; 0..1.
    static inline float volume = 1.0f;

    // Null when no listener is active and enabled.
    static AudioListener* Current() { return _enabled.empty() ? nullptr : _enabled.back(); }

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Changed(bool wasPaused);

    static inline bool _paused = false;
    static inline bool _appPaused = false;
    static inline std::vector<AudioListener*> _enabled;
};

} // namespace engine
