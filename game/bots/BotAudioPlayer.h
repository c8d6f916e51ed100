#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioEmitter;
struct AudioClip;
} // namespace engine

// The nextbot's looping monster sound: on while the player is nearer than distanceStartPlayAudio,
// paused while the time scale is not 1, silent from the player's death until the revival. Needs
// an AudioEmitter on its object.
class BotAudioPlayer : public engine::Component {
public:
    // Fetched from this object when the component is created.
    engine::Ref<engine::AudioEmitter> emitter;
    // The player is dead: the emitter is left silent.
    bool isDie = false;
    float distanceStartPlayAudio = 10.0f;

    void Awake() override;
    void Update() override;

    void SetAudio(std::shared_ptr<const engine::AudioClip> clip);
    // Starts the emitter unless it is already playing.
    void PlaySound();
    void StopSound();
    void StopSoundOnDie();
    // Every emitter starts at full volume, near the player or not; the next frame decides again.
    void PlaySoundOnRevive();
};
