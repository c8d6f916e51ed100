/*
 * Builds up to two scene objects: one holding the effect player with its emitter, listener and
 * volume watcher, and one holding the looping music with its controller. Each block tests its own
 * singleton reference, so a repeated call adds just the object that is absent. The batch spans
 * both blocks, which lets each component be filled in before it wakes.
 */
#include "game/audio/SoundObjects.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioSettingPolice.h"
#include "game/audio/BGMControl.h"
#include "game/audio/SimpleSoundManager.h"
#include "game/state/GameAssets.h"

namespace {

// The leading std::string is needed because two character pointers cannot be added; "coin.wav"
// becomes "sounds/sfx/coin.wav" before GameAssets resolves it.
std::shared_ptr<const engine::AudioClip> Effect(const char* file) {
    return engine::AudioClip::Load(GameAssets::Path(std::string("sounds/sfx/") + file));
}

} // namespace

void AddSoundObjects() {
    engine::ObjectBatch batch; // clips and links are set before the managers wake
    if (!SimpleSoundManager::Instance) {
        engine::SceneObject& o = engine::CreateObject("SimpleSoundManager");
        o.AddComponent<engine::AudioEmitter>();
        o.AddComponent<engine::AudioListener>();
        // A slider moved while a button sound rings is heard on it at once.
        o.AddComponent<AudioSettingPolice>().audioEnum = AudioEnum::Audio;
        auto& sounds = o.AddComponent<SimpleSoundManager>();
        sounds.btnClick = Effect("click.wav");
        sounds.click_select = Effect("select.wav");
        sounds.coin = Effect("coin.wav");
        sounds.hit = Effect("hit.wav");
        sounds.oof = Effect("oof.wav");
        sounds.victory = Effect("victory.wav");
        sounds.die = Effect("death.wav");
    }
    if (!BGMControl::instance) {
        engine::SceneObject& o = engine::CreateObject("BGM");
        auto& music = o.AddComponent<engine::AudioEmitter>();
        music.clip = engine::AudioClip::Load(GameAssets::Path("sounds/music/loop.wav"));
        music.loop = true;
        // Set after the component is added, which works because the batch still holds back the
        // waking that reads it.
        music.playOnAwake = true;
        o.AddComponent<BGMControl>().audioSource = music;
    }
}
