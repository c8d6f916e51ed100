/*
 * Synthesises short game effects and lists them by asset name. A few generators (tone, note
 * sequence, boom, sweeping noise, hit) do the rendering, and the effect functions call them with
 * their own figures or layer several on one track. Every effect defined here passes through Finish
 * last, directly or inside a generator, so layers are balanced first and the mix gets its final
 * level afterwards. Noise comes from generators with fixed seeds, which keeps the results
 * repeatable.
 */
#include "PoolEffects.h"

#include <cmath>

#include "Biquad.h"
#include "EffectSounds.h"
#include "Rng.h"
#include "Synth.h"

namespace assetgen {
namespace {

// Equal temperament with MIDI note 69 at 440 Hz; 12 notes double the frequency, so 81 gives 880 Hz
// and 57 gives 220 Hz.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Sets the level, fades 1 ms in and 20 ms out against clicks, then scales again, because the fades
// can lower a peak that lies near either end.
std::vector<float> Finish(std::vector<float> samples, float peak) {
    Normalize(samples, peak);
    FadeEnds(samples, Samples(0.001), Samples(0.02));
    ScaleToPeak(samples, peak);
    return samples;
}

// A plain tone of `length` seconds with a soft attack and a decay.
std::vector<float> Beep(float frequency, float length, float decay) {
    double phase = 0.0;
    return Render(Samples(length), [&, frequency, decay](float t) {
        // Phase counts cycles, not radians, so doubling it in the next line gives the overtone one
        // octave up.
        phase += frequency / kRate;
        return (Sine(phase) + 0.25f * Sine(phase * 2.0)) * Strike(t, 0.003f, decay);
    });
}

// Notes one after another, each ringing on.
std::vector<float> Chime(const std::vector<int>& notes, float step, float ring, float peak) {
    // Each note lasts three times `ring`, and the track has room for the last one: four notes at
    // 0.22 s with a ring of 0.35 s get 1.93 s, while the last note starts at 0.66 s and ends at
    // 1.71 s.
    std::vector<float> track(static_cast<std::size_t>(Samples(step * static_cast<float>(notes.size()) + ring * 3.0f)));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        AddAt(track, Samples(step * static_cast<float>(i)), Beep(Note(notes[i]), ring * 3.0f, ring), 0.6f);
    }
    return Finish(track, peak);
}

// A low boom: a falling sine under filtered noise. `size` stretches it.
std::vector<float> Boom(std::uint64_t seed, float size, float brightness) {
    Rng rng(seed);
    Biquad low(Biquad::Kind::LowPass, 300.0f + 2500.0f * brightness, 0.8f);
    double phase = 0.0;
    return Finish(Render(Samples(0.6 + 0.9 * size),
                         [&](float t) {
                             // Falls from 145 Hz towards 35 Hz. A larger size slows the fall as
                             // well as the decay: the time constant is 0.1 s at size 1 and 0.07 s
                             // at size 0.4.
                             phase += (35.0f + 110.0f * std::exp(-t / (0.05f * (1.0f + size)))) / kRate;
                             const float body = Sine(phase) * Strike(t, 0.002f, 0.25f * (0.5f + size));
                             const float rumble =
                                 low.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.001f, 0.18f * (0.5f + size)) * 1.6f;
                             // tanh keeps the sum within -1 to 1 and rounds off loud peaks
                             // gradually, where a hard clip would cut them flat.
                             return std::tanh(1.8f * (body + rumble));
                         }),
                  0.85f);
}

// Filtered noise that swells and fades over `length`, its band sliding from `from` to `to` Hz.
std::vector<float> Swish(std::uint64_t seed, float length, float from, float to, float peak) {
    Rng rng(seed);
    Biquad band(Biquad::Kind::BandPass, from, 1.5f);
    return Finish(Render(Samples(length),
                         [&, length, from, to](float t) {
                             const float u = t / length;
                             // The band moves by equal ratios, not equal steps in Hz, so the slide
                             // sounds even: from 3000 to 7000 Hz it is near 4583 Hz halfway, not
                             // 5000. Both ends must be above zero.
                             band.Tune(from * std::pow(to / from, u), 1.5f);
                             return band.Process(rng.Range(-1.0f, 1.0f)) * Hump(u) * 2.0f;
                         }),
                  peak);
}

// A short knock. `pitch` scales both the falling sine and the noise cutoff but leaves the
// envelopes alone, so variants differ in tone and not in length; at 1.6 the sine drops from 512 Hz
// towards 128 Hz.
std::vector<float> HitVariant(float pitch, std::uint64_t seed) {
    Rng rng(seed);
    Biquad body(Biquad::Kind::LowPass, 1200.0f * pitch, 0.9f);
    double phase = 0.0;
    return Finish(Render(Samples(0.35),
                         [&, pitch](float t) {
                             phase += pitch * (80.0f + 240.0f * std::exp(-t / 0.03f)) / kRate;
                             return std::tanh(2.0f * (Sine(phase) * Strike(t, 0.001f, 0.08f) +
                                                      body.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.001f, 0.02f)));
                         }),
                  0.8f);
}

std::vector<float> GameOver() {
    return Chime({67, 64, 60, 55}, 0.22f, 0.35f, 0.75f);
}
std::vector<float> CutBomb() {
    std::vector<float> track = Swish(31, 0.25f, 3000.0f, 7000.0f, 0.6f);
    // The ping runs from 0.18 to 0.24 s, inside the 0.25 s swish, so the track needs no extension.
    AddAt(track, Samples(0.18), Beep(2600.0f, 0.06f, 0.01f), 0.5f);
    return Finish(track, 0.7f);
}
std::vector<float> KickBomb() {
    return HitVariant(0.7f, 32);
}
std::vector<float> HitBall() {
    return HitVariant(1.6f, 33);
}
std::vector<float> HitBomb() {
    return HitVariant(0.9f, 34);
}
std::vector<float> HitRabbit() {
    return HitVariant(2.2f, 35);
}
std::vector<float> ShieldUp() {
    double phase = 0.0;
    return Finish(Render(Samples(0.7),
                         [&](float t) {
                             // Rises in a straight line from 300 to 1200 Hz over the 0.7 s; the
                             // added sine at 1.5 times the phase stays a fifth above.
                             phase += (300.0f + 900.0f * t / 0.7f) / kRate;
                             return (Triangle(phase) + 0.4f * Sine(phase * 1.5)) * Hump(t / 0.7f);
                         }),
                  0.7f);
}
std::vector<float> Respawn() {
    return Chime({60, 64, 67, 72, 76}, 0.07f, 0.2f, 0.75f);
}
std::vector<float> Count1() {
    return Finish(Beep(Note(69), 0.3f, 0.08f), 0.7f);
}
std::vector<float> Count2() {
    return Finish(Beep(Note(81), 0.5f, 0.15f), 0.7f);
}
std::vector<float> Wrong() {
    double phase = 0.0;
    return Finish(Render(Samples(0.45),
                         [&](float t) {
                             // Two buzzes, the second lower. The envelope restarts at 0.2 s, but
                             // the phase carries on across the change of pitch.
                             phase += (t < 0.2f ? 180.0f : 140.0f) / kRate;
                             return Square(phase) * 0.5f *
                                    (t < 0.2f ? Strike(t, 0.003f, 0.15f) : Strike(t - 0.2f, 0.003f, 0.12f));
                         }),
                  0.6f);
}
std::vector<float> Correct() {
    return Chime({76, 84}, 0.1f, 0.25f, 0.7f);
}
std::vector<float> MagicExplosion() {
    std::vector<float> track = Boom(36, 0.6f, 0.8f);
    Rng rng(37);
    for (int i = 0; i < 12; ++i) {
        // Twelve random notes from 84 to 95, one every 60 ms. The last ends at 0.91 s, within the
        // 1.14 s boom.
        AddAt(track, Samples(0.05 + 0.06 * i), Beep(Note(84 + rng.Below(12)), 0.2f, 0.05f), 0.25f);
    }
    return Finish(track, 0.85f);
}
std::vector<float> MachineGun() {
    std::vector<float> track(static_cast<std::size_t>(Samples(0.9)));
    for (int i = 0; i < 10; ++i) {
        // Each shot has its own seed, so the noise differs from one to the next and the burst is
        // not one sample repeated.
        AddAt(track, Samples(0.07 * i), HitVariant(1.2f, 40 + static_cast<std::uint64_t>(i)), 0.8f);
    }
    return Finish(track, 0.85f);
}
std::vector<float> BombWall() {
    std::vector<float> track = Boom(41, 0.4f, 0.3f);
    AddAt(track, Samples(0.05), Swish(42, 0.4f, 1500.0f, 400.0f, 0.5f), 0.5f);
    return Finish(track, 0.85f);
}
std::vector<float> SquidSmoke() {
    return Swish(43, 0.9f, 1200.0f, 5000.0f, 0.6f);
}
std::vector<float> SquidTurn() {
    return Swish(44, 0.45f, 500.0f, 1500.0f, 0.6f);
}
std::vector<float> Explosions() {
    std::vector<float> track = Boom(45, 1.0f, 0.5f);
    AddAt(track, Samples(0.25), Boom(46, 0.5f, 0.6f), 0.6f);
    return Finish(track, 0.85f);
}
std::vector<float> Lightning() {
    std::vector<float> track = Swish(47, 0.12f, 6000.0f, 2000.0f, 0.9f);
    const std::vector<float> rumble = Boom(48, 1.0f, 0.2f);
    // The crack lasts only 0.12 s, so the track is lengthened, with silence, to hold the whole
    // rumble after its 80 ms delay.
    track.resize(rumble.size() + static_cast<std::size_t>(Samples(0.08)));
    AddAt(track, Samples(0.08), rumble, 0.8f);
    return Finish(track, 0.85f);
}
std::vector<float> Cannon() {
    return Boom(49, 0.7f, 0.4f);
}

} // namespace

const std::vector<PoolEffects::Effect>& PoolEffects::All() {
    // Built on the first call and kept for the rest of the run. Entries hold function pointers, so
    // nothing is synthesised until a caller runs `make`. The names are lookup keys: their spaces,
    // capitals and spellings must stay exactly as the game asks for them.
    static const std::vector<Effect> effects = {
        {"click.mp3", EffectSounds::Click},
        {"gameover.mp3", GameOver},
        {"player_die.mp3", EffectSounds::Death},
        {"Cut bomb.mp3", CutBomb},
        {"kick_bomb.mp3", KickBomb},
        {"hit_ball.mp3", HitBall},
        {"hit_bomb.mp3", HitBomb},
        {"hit_rabbit.mp3", HitRabbit},
        {"ShieldUp.mp3", ShieldUp},
        {"respawn.mp3", Respawn},
        {"count1.mp3", Count1},
        {"count2.mp3", Count2},
        {"Wrong.mp3", Wrong},
        {"Correct.mp3", Correct},
        {"Magic_Explosion.mp3", MagicExplosion},
        {"Machine_Gun.mp3", MachineGun},
        {"Bomb_Dap_Tuong.mp3", BombWall},
        {"Squid_Xi_Khoi.mp3", SquidSmoke},
        {"Squid_Quay_Dau.mp3", SquidTurn},
        {"DiBomb_Explosions.mp3", Explosions},
        {"CollectCoin.mp3", EffectSounds::Coin},
        {"Lighting.wav", Lightning},
        {"cannon.mp3", Cannon},
    };
    return effects;
}

} // namespace assetgen
