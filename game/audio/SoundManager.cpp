/*
 * Puts named effects on top of AudioPlayer's channels. Start loads the names into the pool, and
 * the play methods end in PlaySingleSound, which gives each sound the next channel in a ring. App
 * pause and resume are passed on to the whole pool. AudioPlayer's Awake must come before this
 * Start, since a load without a pool records nothing.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/audio/AudioPlayer.h"
#include "game/state/SoundData.h"

void SoundManager::Awake() {
    if (!instance) {
        instance = this;
        engine::DontDestroyOnLoad(sceneObject());
    } else if (instance.get() != this) {
        engine::Destroy(sceneObject());
    }
    engine::Log::Info("SoundManager: data path " + engine::AppInfo::paths().dataPath);
}

void SoundManager::OnDestroy() {
    if (instance.get() == this) {
        instance.Reset();
    }
}

// The names Start loads. AudioPlayer::Play skips a name that is not loaded, so a new effect method
// stays silent unless its file is listed here or loaded another way.
std::vector<std::string> SoundManager::EffectNames() const {
    return {gameButton,     gameCompleted,     playerDie,          cutBomb,     kickBomb,       hitBall,
            hitBomb,        hitRabbit,         shieldUp,           respawn,     count1,         count2,
            wrong,          correct,           Magic_Explosion,    Machine_Gun, Bomb_Dap_Tuong, Squid_Xi_Khoi,
            Squid_Quay_Dau, DiBomb_Explosions, Velmar_CollectCoin, Lighting,    Crunder_Cannon};
}

void SoundManager::Start() {
    const std::vector<std::string> names = EffectNames();
    try {
        // Load catches and logs its own failures, so one missing file does not keep the later ones
        // from loading.
        for (const std::string& name : names) {
            AudioPlayer::Load(name, true);
        }
    } catch (const std::exception& error) {
        engine::Log::Info(error.what());
    }
    // Load returns no result, so success is read from the player's table: if two of the 23 names
    // fail, the line says 21 of 23.
    const auto loaded = std::count_if(names.begin(), names.end(),
                                      [](const std::string& name) { return AudioPlayer::dictionary.contains(name); });
    engine::Log::Info("SoundManager: " + std::to_string(loaded) + " of " + std::to_string(names.size()) +
                      " effects in the sound pool");
}

void SoundManager::OnApplicationPause(bool pause) {
    if (pause) {
        AudioPlayer::Pause();
    } else {
        AudioPlayer::Resume();
    }
}

// Takes channels in turn so that effects can overlap. With 8 channels they run 0 to 7 and then 0
// again, so a ninth sound cuts off the first if it is still playing.
void SoundManager::PlaySingleSound(const std::string& type, float pitch, float /*vol*/) {
    AudioPlayer::Play(_currentChannel, type, SoundData::SFXVolume(), false, pitch);
    const AudioPlayer* player = AudioPlayer::instance.get();
    ++_currentChannel;
    // The count is read from the player each time, so the ring follows its setting; without a
    // player it starts again at 0.
    if (!player || _currentChannel >= player->numChannels) {
        _currentChannel = 0;
    }
}

void SoundManager::PlaySfx(const std::string& path, float volume, float delay) {
    // A zero or negative delay plays at once. On both paths the loudness is the stored effect
    // volume, whatever `volume` says.
    if (delay > 0.0f) {
        StartRoutine(PlaySingleSoundDelay(path, volume, delay));
    } else {
        PlaySingleSound(path, 1.0f);
    }
}

// Takes the path by value because the routine outlives the call that starts it; a reference could
// point to a dead string after the wait.
engine::Routine SoundManager::PlaySingleSoundDelay(std::string path, float volume, float delay) {
    co_await engine::WaitSeconds{delay};
    PlaySingleSound(path, 1.0f, volume);
}

// The map's values are file paths, and the path itself becomes the sound's name: play it with
// PlaySfx(path), not with the map's key. UnLoadSfx needs the same paths to find the entries.
void SoundManager::LoadSfx(const std::map<std::string, std::string>& sfxNames) {
    for (const auto& [key, path] : sfxNames) {
        AudioPlayer::Load(path, false);
    }
}

void SoundManager::UnLoadSfx(const std::map<std::string, std::string>& sfxNames) {
    for (const auto& [key, path] : sfxNames) {
        AudioPlayer::UnLoad(path);
    }
}

// This and the effect methods below differ only in the name they pass. Pitch 1.0 is the recorded
// speed.
void SoundManager::PlayGameButton(float /*volume*/) {
    PlaySingleSound(gameButton, 1.0f);
}
void SoundManager::PlayGameCompleted() {
    PlaySingleSound(gameCompleted, 1.0f);
}
void SoundManager::PlayDie() {
    PlaySingleSound(playerDie, 1.0f);
}
void SoundManager::PlayCutBomb() {
    PlaySingleSound(cutBomb, 1.0f);
}
void SoundManager::PlayHitBomb() {
    PlaySingleSound(hitBomb, 1.0f);
}
void SoundManager::PlayHitBall() {
    PlaySingleSound(hitBall, 1.0f);
}
void SoundManager::PlayHitRabbit() {
    PlaySingleSound(hitRabbit, 1.0f);
}
// There is no punch file: the kick plays.
void SoundManager::PlayPunchSound() {
    PlaySingleSound(kickBomb, 1.0f);
}
void SoundManager::PlayShieldUp() {
    PlaySingleSound(shieldUp, 1.0f);
}
void SoundManager::PlayRespawn() {
    PlaySingleSound(respawn, 1.0f);
}
void SoundManager::PlayCount1() {
    PlaySingleSound(count1, 1.0f);
}
void SoundManager::PlayCount2() {
    PlaySingleSound(count2, 1.0f);
}
void SoundManager::PlayWrongSound() {
    PlaySingleSound(wrong, 1.0f);
}
void SoundManager::PlayCorrectSound() {
    PlaySingleSound(correct, 1.0f);
}
void SoundManager::PlayMagicExplosion() {
    PlaySingleSound(Magic_Explosion, 1.0f);
}
void SoundManager::PlayMachineGun() {
    PlaySingleSound(Machine_Gun, 1.0f);
}
void SoundManager::PlayLighting() {
    PlaySingleSound(Lighting, 1.0f);
}
void SoundManager::PlayBombDapTuong() {
    PlaySingleSound(Bomb_Dap_Tuong, 1.0f);
}
void SoundManager::PlaySquidXiKhoi() {
    PlaySingleSound(Squid_Xi_Khoi, 1.0f);
}
void SoundManager::PlaySquidQuayDau() {
    PlaySingleSound(Squid_Quay_Dau, 1.0f);
}
void SoundManager::PlayDiBombExplosions() {
    PlaySingleSound(DiBomb_Explosions, 1.0f);
}
// Plays from the sound pool on the next channel, while SimpleSoundManager::Coin plays a clip
// through an engine emitter.
void SoundManager::PlayCollectCoin() {
    PlaySingleSound(Velmar_CollectCoin, 1.0f);
}
void SoundManager::PlayCannonShotSound() {
    PlaySingleSound(Crunder_Cannon, 1.0f);
}
