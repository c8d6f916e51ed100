#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioEmitter;
class AudioListener;
} // namespace engine

// The app-wide effect player: interface sounds on its own emitter (a new one cuts off the last),
// everything else on a short-lived "One shot audio" object of its own, so effects overlap. Every
// named effect plays at the effect volume stored at the moment of the call. The first manager
// created lives for the whole run; later copies remove their objects.
class SimpleSoundManager : public engine::Component {
public:
    static inline engine::Ref<SimpleSoundManager> Instance;

    // Found on the object when it is created.
    engine::Ref<engine::AudioEmitter> audioSource;
    engine::Ref<engine::AudioListener> audioListener;

    std::shared_ptr<const engine::AudioClip> btnClick;
    std::shared_ptr<const engine::AudioClip> click_select;
    std::shared_ptr<const engine::AudioClip> coin;
    std::shared_ptr<const engine::AudioClip> hit;
    std::shared_ptr<const engine::AudioClip> oof;
    std::shared_ptr<const engine::AudioClip> victory;
    std::shared_ptr<const engine::AudioClip> die;

    void Awake() override;
    void OnDestroy() override;

    // Through the run's manager, nothing when there is none: what a menu button or a choice sounds like.
    static void PlayBtnClick();
    static void PlayClickSelect();

    // A button that moves on: interface sound.
    void BtnClick();
    // A change of choice, a collected coin, a strike, its grunt, an end screen, the player's death.
    void Click_Select();
    void Coin();
    void Hit();
    void OOF();
    void Victory();
    void DieSound();

    // At the world origin. `volume` 0..1.
    void MakeNormalSound(std::shared_ptr<const engine::AudioClip> clip, float volume = 1.0f, bool isUISound = false);
    // Nothing without a clip. A short-lived sound's object outlives a scene load.
    void PlayAudioClip(std::shared_ptr<const engine::AudioClip> clip, glm::vec3 position, float volume,
                       bool isUISound = false);
    // The spoken number from "sounds/Number/Female_Numbers_<number>.wav", at full volume whatever the
    // effect volume; a missing file is logged and plays nothing.
    void PlayNumber(int number);
    // All sound output, through the listener.
    void PauseSound();
    void ResumeSound();

    // The name of the short-lived sound objects.
    static constexpr const char* ONE_SHOT_NAME = "One shot audio";
};
