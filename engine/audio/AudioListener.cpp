#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    if (AudioSystem* system = AudioSystem::Current()) {
        system->backend().SetAllPaused(paused);
    }
}

} // namespace engine
