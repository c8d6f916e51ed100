/*
 * Synthesises the effects from oscillators, noise and filters, with a lambda that computes one
 * sample per call. A changing pitch is kept as a running phase in cycles, advanced by frequency /
 * kRate, so a gliding or switching note keeps its waveform continuous. Phases, filters and the
 * generator carry state from sample to sample, so samples must be computed in time order. The
 * one-shots pass through Finish, which sets their level and fades the ends; Static skips it. Fixed
 * seeds make the noise the same on each run.
 */
#include "EffectSounds.h"

#include <cmath>

#include "Biquad.h"
#include "Rng.h"
#include "Synth.h"

namespace assetgen {
namespace {

float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// The fades can lower the loudest sample when a sound peaks within its first millisecond, so the
// peak is set again after them. Taking the vector by value leaves a caller's own track untouched.
std::vector<float> Finish(std::vector<float> samples, float peak) {
    Normalize(samples, peak);
    FadeEnds(samples, Samples(0.001), Samples(0.02));
    ScaleToPeak(samples, peak);
    return samples;
}

} // namespace

std::vector<float> EffectSounds::Hit() {
    Rng rng(21);
    Biquad body(Biquad::Kind::LowPass, 1800.0f, 0.8f);
    Biquad crack(Biquad::Kind::HighPass, 4000.0f, 0.7f);
    double phase = 0.0;
    return Finish(Render(Samples(0.45),
                         [&](float t) {
                             phase += (45.0f + 90.0f * std::exp(-t / 0.04f)) / kRate;
                             const float noise = rng.Range(-1.0f, 1.0f);
                             const float mix = Sine(phase) * Strike(t, 0.002f, 0.09f) +
                                               body.Process(noise) * Strike(t, 0.001f, 0.025f) * 1.2f +
                                               crack.Process(noise) * Strike(t, 0.0005f, 0.006f) * 0.6f;
                             // tanh saturates the doubled mix, so overlapping layers are squashed
                             // below 1 instead of growing past it.
                             return std::tanh(2.0f * mix);
                         }),
                  0.85f);
}

std::vector<float> EffectSounds::Oof() {
    Rng rng(22);
    Biquad f1(Biquad::Kind::BandPass, 360.0f, 5.0f);
    Biquad f2(Biquad::Kind::BandPass, 820.0f, 6.0f);
    Biquad f3(Biquad::Kind::BandPass, 2400.0f, 8.0f);
    double phase = 0.0;
    return Finish(Render(Samples(0.5),
                         [&](float t) {
                             phase += (120.0f + 75.0f * std::exp(-t / 0.15f)) / kRate;
                             const float glottis = Saw(phase) + rng.Range(-0.15f, 0.15f);
                             const float voice =
                                 f1.Process(glottis) * 1.0f + f2.Process(glottis) * 0.5f + f3.Process(glottis) * 0.15f;
                             // Rises in 15 ms, holds until 0.22 s, then decays; at the 0.5 s end
                             // it is down to exp(-4), about 0.02, and Finish fades the rest.
                             const float env =
                                 t < 0.015f ? t / 0.015f : (t < 0.22f ? 1.0f : std::exp(-(t - 0.22f) / 0.07f));
                             const float breath = rng.Range(-1.0f, 1.0f) * Strike(t, 0.002f, 0.03f) * 0.1f;
                             return voice * env + breath;
                         }),
                  0.8f);
}

std::vector<float> EffectSounds::Coin() {
    double phase = 0.0;
    return Finish(Render(Samples(0.55),
                         [&](float t) {
                             const bool second = t >= 0.075f;
                             // The step from 988 to 1319 Hz only changes how fast the phase runs;
                             // resetting the phase here could add a click.
                             phase += (second ? Note(88) : Note(83)) / kRate;
                             const float tone = Sine(phase) + 0.3f * Sine(phase * 3.0) + 0.12f * Sine(phase * 5.0);
                             const float env = second ? Strike(t - 0.075f, 0.002f, 0.14f) : Strike(t, 0.002f, 0.2f);
                             return tone * env;
                         }),
                  0.7f);
}

std::vector<float> EffectSounds::Victory() {
    std::vector<float> track(static_cast<std::size_t>(Samples(2.2)));
    // A rising arpeggio, then the whole chord held with vibrato.
    const int arpeggio[] = {72, 76, 79, 84};
    // Each call has its own filter and phase, captured by reference, which works because Render
    // has finished before they go out of scope.
    auto brass = [](float f, float length, float vibrato) {
        Biquad tone(Biquad::Kind::LowPass, 2600.0f, 0.9f);
        double phase = 0.0;
        return Render(Samples(length), [&, f, length, vibrato](float t) {
            phase += f * (1.0f + vibrato * std::sin(kTau * 5.5f * t) * std::min(1.0f, t / 0.3f)) / kRate;
            // The release spans the last 0.25 s, longer than a whole arpeggio note: a note of 0.2
            // s peaks near 0.74, at the end of its 15 ms attack.
            const float env = std::min(1.0f, t / 0.015f) * std::min(1.0f, (length - t) / 0.25f);
            return tone.Process(Saw(phase) + 0.5f * Square(phase)) * env;
        });
    };
    for (int i = 0; i < 4; ++i) {
        AddAt(track, Samples(0.13 * i), brass(Note(arpeggio[i]), 0.2f, 0.0f), 0.6f);
    }
    for (int midi : {72, 76, 79, 84}) {
        AddAt(track, Samples(0.55), brass(Note(midi), 1.6f, 0.006f), 0.35f);
    }
    Rng rng(23);
    Biquad shimmer(Biquad::Kind::HighPass, 6000.0f, 0.7f);
    AddAt(track, Samples(0.55),
          Render(Samples(1.2),
                 [&](float t) { return shimmer.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.01f, 0.35f); }),
          0.25f);
    return Finish(track, 0.8f);
}

std::vector<float> EffectSounds::Death() {
    Rng rng(24);
    Biquad filter(Biquad::Kind::LowPass, 3000.0f, 2.0f);
    Biquad rumble(Biquad::Kind::LowPass, 150.0f, 0.8f);
    double a = 0.0, b = 0.0;
    std::vector<float> track = Render(Samples(2.2), [&](float t) {
        const float u = std::min(t / 1.8f, 1.0f);
        // An exponential slide falls by equal intervals in equal times: 330 Hz at the start, about
        // 135 Hz at 0.9 s, 55 Hz from 1.8 s on.
        const float f = 330.0f * std::pow(55.0f / 330.0f, u);
        // The two saws sit 1.5 % either side of f and beat at 3 % of it, from about 10 Hz slowing
        // to under 2 Hz.
        a += f * 1.015f / kRate;
        b += f * 0.985f / kRate;
        filter.Tune(3000.0f * std::pow(0.1f, u), 2.0f);
        const float fall = filter.Process(Saw(a) + Saw(b)) * (1.0f - 0.6f * u);
        const float low = rumble.Process(rng.Range(-1.0f, 1.0f)) * 3.0f * Hump(t / 2.2f);
        return fall * 0.6f + low;
    });
    double thud = 0.0;
    // The thud lands as the slide reaches its lowest note, and its 0.4 s run exactly to the
    // track's end.
    AddAt(track, Samples(1.8), Render(Samples(0.4), [&](float t) {
              thud += (40.0f + 60.0f * std::exp(-t / 0.05f)) / kRate;
              return Sine(thud) * Strike(t, 0.002f, 0.12f);
          }));
    return Finish(track, 0.85f);
}

std::vector<float> EffectSounds::Click() {
    Rng rng(25);
    Biquad tick(Biquad::Kind::HighPass, 3000.0f, 0.7f);
    return Finish(Render(Samples(0.04),
                         [&](float t) {
                             return Sine(2200.0 * t) * Strike(t, 0.0005f, 0.004f) +
                                    tick.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.0002f, 0.001f) * 0.5f;
                         }),
                  0.6f);
}

std::vector<float> EffectSounds::Select() {
    double phase = 0.0;
    return Finish(Render(Samples(0.12),
                         [&](float t) {
                             const bool second = t >= 0.045f;
                             phase += (second ? Note(81) : Note(76)) / kRate;
                             const float tone = Sine(phase) + 0.2f * Sine(phase * 2.0);
                             return tone * (second ? Strike(t - 0.045f, 0.002f, 0.03f) : Strike(t, 0.002f, 0.025f));
                         }),
                  0.5f);
}

std::vector<float> EffectSounds::Static() {
    Rng rng(26);
    Biquad hiss(Biquad::Kind::HighPass, 600.0f, 0.7f);
    Biquad pop(Biquad::Kind::BandPass, 2000.0f, 1.0f);
    float crackle = 0.0f;
    std::vector<float> track = RenderLoop(Samples(2.0), [&](int) {
        // Sparse crackles over the hiss, each a short decaying burst.
        if (rng.Uniform() < 0.0006f) {
            // A new burst replaces the old one, so the level stays within 1; the factor below
            // halves it about every 138 samples.
            crackle = rng.Range(0.5f, 1.0f);
        }
        crackle *= 0.995f;
        const float noise = rng.Range(-1.0f, 1.0f);
        return hiss.Process(noise) * 0.5f + pop.Process(noise * crackle) * 1.5f;
    });
    // Only the level is set: faded ends would be heard as a dip each time the loop comes round.
    Normalize(track, 0.45f);
    return track;
}

} // namespace assetgen
