#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The named effects of the native sound pool: loads the game's effect files at start, plays a named
// effect on the next channel in turn, and pauses and resumes the pool with the app. The first one
// created lives for the whole run; later copies remove their object.
class SoundManager : public engine::Component {
public:
    static inline engine::Ref<SoundManager> instance;
    // The folder declared for effect files; names are used as they stand.
    static constexpr std::string_view SFX_PATH = "SFX/Default/";

    // The effect files, by asset name.
    std::string gameButton = "click.mp3";
    std::string gameCompleted = "gameover.mp3";
    std::string playerDie = "player_die.mp3";
    std::string cutBomb = "Cut bomb.mp3";
    std::string kickBomb = "kick_bomb.mp3";
    std::string hitBall = "hit_ball.mp3";
    std::string hitBomb = "hit_bomb.mp3";
    std::string hitRabbit = "hit_rabbit.mp3";
    std::string shieldUp = "ShieldUp.mp3";
    std::string respawn = "respawn.mp3";
    std::string count1 = "count1.mp3";
    std::string count2 = "count2.mp3";
    std::string wrong = "Wrong.mp3";
    std::string correct = "Correct.mp3";
    std::string Magic_Explosion = "Magic_Explosion.mp3";
    std::string Machine_Gun = "Machine_Gun.mp3";
    std::string Bomb_Dap_Tuong = "Bomb_Dap_Tuong.mp3";
    std::string Squid_Xi_Khoi = "Squid_Xi_Khoi.mp3";
    std::string Squid_Quay_Dau = "Squid_Quay_Dau.mp3";
    std::string DiBomb_Explosions = "DiBomb_Explosions.mp3";
    std::string Velmar_CollectCoin = "CollectCoin.mp3";
    std::string Lighting = "Lighting.wav";
    std::string Crunder_Cannon = "cannon.mp3";

    void Awake() override;
    // Loads every effect into the pool, in the fixed order of EffectNames.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;

    // The effect file names in load order.
    std::vector<std::string> EffectNames() const;

    // Plays `type` on the next channel at the stored effect volume; `vol` does not change the loudness.
    void PlaySingleSound(const std::string& type, float pitch = 1.0f, float vol = 1.0f);
    // At once when `delay` <= 0, else after `delay` seconds of scaled time.
    void PlaySfx(const std::string& path, float volume = 1.0f, float delay = 0.0f);
    engine::Routine PlaySingleSoundDelay(std::string path, float volume, float delay);
    // Loads / unloads every value (a file path); the keys are not used.
    void LoadSfx(const std::map<std::string, std::string>& sfxNames);
    void UnLoadSfx(const std::map<std::string, std::string>& sfxNames);

    // The channel the next effect takes.
    int currentChannel() const { return _currentChannel; }

    void PlayGameButton(float volume = 1.0f);
    void PlayGameCompleted();
    void PlayDie();
    void PlayCutBomb();
    void PlayHitBomb();
    void PlayHitBall();
    void PlayHitRabbit();
    void PlayPunchSound();
    void PlayShieldUp();
    void PlayRespawn();
    void PlayCount1();
    void PlayCount2();
    void PlayWrongSound();
    void PlayCorrectSound();
    void PlayMagicExplosion();
    void PlayMachineGun();
    void PlayLighting();
    void PlayBombDapTuong();
    void PlaySquidXiKhoi();
    void PlaySquidQuayDau();
    void PlayDiBombExplosions();
    void PlayCollectCoin();
    void PlayCannonShotSound();

private:
    int _currentChannel = 0;
};
