#pragma once

#include "engine/core/Ref.h"
#include "game/state/FastSingleton.h"

namespace engine {
class AudioEmitter;
}

// The music: its emitter follows the stored music volume every frame, so a slider is heard at once.
// One music runs for the whole app: the first control keeps its object across scene loads, and a
// scene's own copy removes its object, so the tune goes on from the menu into a level and back.
class BGMControl : public FastSingleton<BGMControl> {
public:
    engine::Ref<engine::AudioEmitter> audioSource;

    BGMControl() { isDontDestroy = true; }

    void Awake() override;
    void Start() override;
    void Update() override;

    // The pause panel's: the tune holds its place, then goes on.
    void Pause();
    void Resume();

private:
    void ApplyVolume();
};
