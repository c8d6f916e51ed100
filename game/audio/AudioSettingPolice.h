#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioEmitter;
}

enum class AudioEnum { Audio = 0, Music = 1 };

// Holds the emitter on its object at the stored effect or music volume, frame by frame.
class AudioSettingPolice : public engine::Component {
public:
    AudioEnum audioEnum = AudioEnum::Audio;
    // Found on the object when it is created.
    engine::Ref<engine::AudioEmitter> audioSource;

    void Awake() override;
    void Update() override;
};
