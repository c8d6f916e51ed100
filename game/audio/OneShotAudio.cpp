/*
 * Counts the remaining seconds down frame by frame and destroys the object at zero: with 3 seconds
 * left at pitch 2, it goes after 1.5 real seconds.
 */
#include "game/audio/OneShotAudio.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void OneShotAudio::Update() {
    if (engine::AudioListener::paused()) {
        return;
    }
    const engine::AudioEmitter* emitter = audioSource.get();
    remaining -= engine::Time::unscaledDeltaTime() * (emitter ? emitter->pitch : 1.0f);
    if (remaining <= 0.0f && !sceneObject().destroying()) {
        engine::Destroy(sceneObject());
    }
}
