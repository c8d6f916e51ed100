/*
 * Tracks the enabled listeners in order and tells the current backend when the combined pause
 * changes.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::Changed(bool wasPaused) {
    // An app pause on top of the game's own goes from true to true, so the backend hears nothing.
    if (paused() == wasPaused) {
        return;
    }
    if (AudioSystem* system = AudioSystem::Current()) {
        system->backend().SetAllPaused(paused());
    }
}

void AudioListener::SetPause(bool paused) {
    const bool was = AudioListener::paused();
    _paused = paused;
    Changed(was);
}

void AudioListener::SetAppPaused(bool paused) {
    const bool was = AudioListener::paused();
    _appPaused = paused;
    Changed(was);
}

AudioListener::~AudioListener() {
    std::erase(_enabled, this);
}

void AudioListener::OnEnable() {
    _enabled.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(_enabled, this);
}

} // namespace engine
