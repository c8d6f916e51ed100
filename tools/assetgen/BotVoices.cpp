/*
 * Synthesizes looping creature voices as vectors of samples, chosen by an id string. A voice
 * renders its continuous bed with RenderLoop; where it also has short events, it renders them
 * separately, mixes them in with AddWrapped, and calls Normalize last because added events change
 * the level. Steady tones pass through Snap with the loop length, since a tone must fit whole
 * cycles into the loop to meet its own start without a click. Oscillator phases count cycles, not
 * radians. Seeds are constants, and filters and phases are local, so no voice depends on another
 * having run.
 */
#include "BotVoices.h"

#include <cmath>

#include "Biquad.h"
#include "Rng.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265f;

float Time(int i) {
    return static_cast<float>(i) / kRate;
}

// A few harmonics of a voice-like tone, brightest in the low ones.
float Voiced(double phase, int harmonics) {
    // Harmonic k has amplitude 1/k, so six harmonics can add up to 2.45 at the very most, and
    // callers have to scale the result. Whole multiples of the phase keep the sum repeating once
    // per cycle.
    float sum = 0.0f;
    for (int k = 1; k <= harmonics; ++k) {
        sum += Sine(phase * k) / static_cast<float>(k);
    }
    return sum;
}

// Cat-like calls rising and falling over a slowly beating pair of sines.
std::vector<float> Meo() {
    const double loop = 3.0;
    const float a = Snap(220.0f, loop), b = Snap(220.4f, loop), c = Snap(331.0f, loop);
    Rng rng(1);
    Biquad breath(Biquad::Kind::BandPass, 2400.0f, 1.5f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        const float drone = (Sine(a * t) + Sine(b * t) + 0.5f * Sine(c * t)) * 0.12f;
        return drone + breath.Process(rng.Range(-1.0f, 1.0f)) * 0.03f;
    });
    for (const double start : {0.15, 1.65}) {
        Biquad formant(Biquad::Kind::BandPass, 1400.0f, 2.0f);
        Biquad body(Biquad::Kind::BandPass, 700.0f, 1.5f);
        double phase = 0.0;
        const float length = 1.1f;
        std::vector<float> call = Render(Samples(length), [&](float t) {
            const float u = t / length;
            const float f = (480.0f + 420.0f * std::pow(Hump(u), 1.5f)) * (1.0f + 0.03f * std::sin(kTau * 7.0f * t));
            // The pitch moves, so the phase is summed step by step; computing f * t instead would
            // make the pitch jump as t grows. Before the 3 % vibrato, f is 480 Hz where Hump is 0
            // and 900 Hz where it is 1. The sum relies on one call per sample, in order.
            phase += f / kRate;
            const float tone = Voiced(phase, 6);
            // Retuned before it is used, so the sample is filtered at its own corner. The filter
            // keeps its state through the sweep, while body stays fixed at 700 Hz.
            formant.Tune(1000.0f + 1200.0f * Hump(u), 2.0f);
            return (formant.Process(tone) * 1.2f + body.Process(tone) * 0.6f) * std::pow(Hump(u), 0.7f);
        });
        AddWrapped(track, Samples(start), call, 0.8f);
    }
    Normalize(track, 0.75f);
    return track;
}

// An electric buzz with sharp chirps flying over it.
std::vector<float> Zarvik() {
    const double loop = 2.5;
    const float buzz = Snap(73.4f, loop), ring = Snap(311.0f, loop), tremolo = Snap(6.0f, loop);
    Biquad tone(Biquad::Kind::LowPass, 1100.0f, 1.2f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        const float raw = Square(buzz * t, 0.3f) * (0.6f + 0.4f * Sine(ring * t));
        return tone.Process(raw) * (0.55f + 0.45f * Sine(tremolo * t)) * 0.35f;
    });
    Rng rng(2);
    for (int k = 0; k < 7; ++k) {
        // The seven slots are about 0.357 s apart. The latest start offset of 0.15 s plus the
        // longest chirp of 0.11 s is 0.26 s, so chirps never overlap and the last one ends before
        // the loop does.
        const double start = loop * k / 7.0 + rng.Range(0.0f, 0.15f);
        const bool up = rng.Below(3) != 0;
        const float from = up ? 1600.0f : 3800.0f;
        const float to = up ? 3900.0f : 1400.0f;
        double phase = 0.0;
        const float length = rng.Range(0.05f, 0.11f);
        std::vector<float> chirp = Render(Samples(length), [&](float t) {
            const float u = t / length;
            // Squaring u makes the glide start slowly and finish fast: a rising chirp is at 1600
            // Hz at the start, 2175 Hz halfway and 3900 Hz at the end.
            phase += (from + (to - from) * u * u) / kRate;
            return (Sine(phase) + 0.3f * Square(phase * 0.5)) * Hump(u);
        });
        AddWrapped(track, Samples(start), chirp, 0.5f);
    }
    Normalize(track, 0.75f);
    return track;
}

// A low, rough growl that swells twice per loop.
std::vector<float> Brumald() {
    const double loop = 3.2;
    const float base = Snap(52.0f, loop), sub = Snap(39.0f, loop), wobble = Snap(0.625f, loop),
                swell = Snap(0.625f, loop);
    Rng rng(3);
    Biquad throat(Biquad::Kind::LowPass, 520.0f, 3.0f);
    Biquad rasp(Biquad::Kind::LowPass, 35.0f, 0.7f);
    Biquad snort(Biquad::Kind::BandPass, 320.0f, 1.2f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        // Noise low-passed at 35 Hz drifts slowly and is weak, hence the factor 2.5. Both noise
        // layers draw from the same generator, this one first, so reordering the draws changes the
        // sound.
        const float rough = 0.55f + 2.5f * rasp.Process(rng.Range(-1.0f, 1.0f));
        // A pitch wobble of 4 %, integrated in closed form so the phase repeats with the loop.
        const double phase = base * t - 0.04f * base / (kTau * wobble) * std::cos(kTau * wobble * t);
        const float lift = 0.55f + 0.45f * Sine(swell * t);
        // lift runs from 0.1 to 1.0, so the corner moves between 395 and 800 Hz and the growl gets
        // brighter as it gets louder.
        throat.Tune(350.0f + 450.0f * lift, 3.0f);
        const float growl = throat.Process(Saw(phase) + 0.5f * Square(phase * 0.5)) * rough * lift;
        const float noise = snort.Process(rng.Range(-1.0f, 1.0f)) * lift * lift * 0.5f;
        return growl + 0.35f * Sine(sub * t) * lift + noise;
    });
    Normalize(track, 0.8f);
    return track;
}

// A nasal, stuttering giggle over a thin whine.
std::vector<float> NerdEmoji() {
    const double loop = 2.4;
    const float whine = Snap(1760.0f, loop), vibrato = Snap(5.0f, loop);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        // Vibrato is added to the phase, not the frequency. Dividing by vibrato keeps the pitch
        // swing the same whatever its rate: 0.002 * 1760 / 5 is 0.704 cycles, which at 5 Hz moves
        // the pitch by about 22 Hz, or 1.3 %.
        return Sine(whine * t + 0.002f * Sine(vibrato * t) * whine / vibrato) * 0.04f;
    });
    Rng rng(4);
    for (const double burst : {0.08, 1.28}) {
        for (int k = 0; k < 6; ++k) {
            // New filters for each syllable start from zero state, so nothing rings over from the
            // one before.
            Biquad nasal(Biquad::Kind::BandPass, 1150.0f, 4.0f);
            Biquad buzz(Biquad::Kind::BandPass, 2600.0f, 5.0f);
            double phase = 0.0;
            // Each syllable is 5 % lower than the last, from 340 Hz down to about 263 Hz for the
            // sixth, before up to 3 % of jitter. The pulse noise uses the same generator, so
            // changing a syllable's length also changes the later pitches.
            const float pitch = 340.0f * std::pow(0.95f, static_cast<float>(k)) * rng.Range(0.97f, 1.03f);
            const float length = 0.09f;
            std::vector<float> syllable = Render(Samples(length + 0.05), [&](float t) {
                phase += pitch / kRate;
                const float pulse = Square(phase, 0.2f) + rng.Range(-0.3f, 0.3f);
                const float env = Strike(t, 0.008f, 0.035f);
                return (nasal.Process(pulse) * 1.5f + buzz.Process(pulse) * 0.8f) * env;
            });
            // Syllables start 0.13 s apart but last 0.14 s, so neighbours overlap by 0.01 s and
            // their tails are added together.
            AddWrapped(track, Samples(burst + 0.13 * k), syllable);
        }
    }
    Normalize(track, 0.75f);
    return track;
}

// A wide, detuned organ drone whose filter opens and closes once per loop.
std::vector<float> Plonder() {
    const double loop = 4.0;
    const float notes[] = {Snap(55.0f, loop), Snap(55.5f, loop), Snap(77.75f, loop), Snap(82.25f, loop),
                           Snap(110.5f, loop)};
    const float sweep = Snap(0.25f, loop);
    Biquad filter(Biquad::Kind::LowPass, 600.0f, 4.0f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        float sum = 0.0f;
        for (float f : notes) {
            sum += Saw(f * t);
        }
        // The sine completes one cycle in 4 s, moving the corner between 350 and 1250 Hz.
        filter.Tune(350.0f + 900.0f * (0.5f + 0.5f * Sine(sweep * t)), 4.0f);
        // Scaling by 0.2 averages the five saws, so the sum stays within the range of one.
        return filter.Process(sum * 0.2f);
    });
    Normalize(track, 0.75f);
    return track;
}

// Whispered, wordless "aah"s and a gliding whistle.
std::vector<float> Vessary() {
    const double loop = 3.6;
    const float breathe = Snap(0.56f, loop);
    Rng rng(6);
    Biquad f1(Biquad::Kind::BandPass, 720.0f, 6.0f);
    Biquad f2(Biquad::Kind::BandPass, 1150.0f, 7.0f);
    Biquad f3(Biquad::Kind::BandPass, 2600.0f, 8.0f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        const float noise = rng.Range(-1.0f, 1.0f);
        // The three bands filter the same noise sample, so they act as resonances of one breath
        // and not as three separate noises.
        const float whisper = f1.Process(noise) + 0.7f * f2.Process(noise) + 0.3f * f3.Process(noise);
        return whisper * (0.35f + 0.65f * (0.5f + 0.5f * Sine(breathe * t))) * 1.6f;
    });
    // The whistle starts and ends inside the loop, so its gliding pitch never meets the seam.
    double phase = 0.0;
    const float length = 3.0f;
    std::vector<float> whistle = Render(Samples(length), [&](float t) {
        const float u = t / length;
        // The exponent is in octaves: a swing of 0.4 either way and a drift down by 0.2 over the
        // whistle. It starts at 880 Hz and stays, apart from the 1.2 % vibrato, between about 580
        // and 1161 Hz.
        const float f = 880.0f * std::pow(2.0f, 0.4f * std::sin(kTau * 0.7f * t) - 0.2f * u) *
                        (1.0f + 0.012f * std::sin(kTau * 5.5f * t));
        phase += f / kRate;
        return Sine(phase) * std::pow(Hump(u), 0.8f);
    });
    AddWrapped(track, Samples(0.3), whistle, 0.12f);
    Normalize(track, 0.7f);
    return track;
}

// Wet bubbling and a low, trembling hum.
std::vector<float> Sponge() {
    const double loop = 3.0;
    const float hum = Snap(98.0f, loop), shake = Snap(4.0f, loop);
    Rng rng(7);
    Biquad squelch(Biquad::Kind::LowPass, 220.0f, 2.0f);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        const float body = Triangle(hum * t) * (0.6f + 0.4f * Sine(shake * t)) * 0.25f;
        return body + squelch.Process(rng.Range(-1.0f, 1.0f)) * 0.8f;
    });
    for (int k = 0; k < 26; ++k) {
        // A bubble may start right before the end of the loop; one starting at 2.95 s and lasting
        // 0.175 s runs past 3 s, so it needs the wrapped mix below.
        const double start = rng.Range(0.0f, static_cast<float>(loop));
        const float f0 = rng.Range(280.0f, 900.0f);
        const float length = rng.Range(0.03f, 0.07f);
        const float gain = rng.Range(0.3f, 0.7f);
        double phase = 0.0;
        std::vector<float> bubble = Render(Samples(length * 2.5f), [&](float t) {
            // The pitch climbs linearly and reaches 3.5 times f0 at t = length. Rendering goes on
            // to 2.5 times length, where it would be 7.25 times f0.
            phase += f0 * (1.0f + 2.5f * t / length) / kRate;
            return Sine(phase) * Strike(t, 0.003f, length * 0.5f);
        });
        AddWrapped(track, Samples(start), bubble, gain);
    }
    Normalize(track, 0.75f);
    return track;
}

// A gurgling frequency-modulated warble with dripping plinks.
std::vector<float> Dribbon() {
    const double loop = 2.8;
    const float carrier = Snap(140.0f, loop), modulator = Snap(210.0f, loop), depth = Snap(1.07f, loop),
                warble = Snap(3.2f, loop);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) {
        const float t = Time(i);
        const float index = 2.0f + 1.6f * Sine(depth * t);
        // The index is in radians, so it is divided by kTau to become cycles. It swings between
        // 0.4 and 3.6. The phase depends on t alone, with no running sum that could drift across
        // the seam.
        const double phase = carrier * t + index / kTau * std::sin(kTau * modulator * t);
        return Sine(phase) * (0.55f + 0.45f * Sine(warble * t)) * 0.4f;
    });
    Rng rng(8);
    for (int k = 0; k < 5; ++k) {
        const double start = loop * k / 5.0 + rng.Range(0.0f, 0.2f);
        const float from = rng.Range(1100.0f, 1500.0f);
        double phase = 0.0;
        std::vector<float> drip = Render(Samples(0.16), [&](float t) {
            // The pitch falls from its full value towards 55 % of it: with from at 1200 Hz, it is
            // about 859 Hz after 0.02 s and nears 660 Hz.
            phase += from * (0.55f + 0.45f * std::exp(-t / 0.02f)) / kRate;
            return Sine(phase) * Strike(t, 0.002f, 0.04f);
        });
        AddWrapped(track, Samples(start), drip, 0.35f);
    }
    Normalize(track, 0.75f);
    return track;
}

} // namespace

// Matches the id exactly, including case, and synthesizes the whole loop anew on each call, so a
// caller that needs a voice repeatedly should keep the result.
std::vector<float> BotVoices::Voice(std::string_view id) {
    if (id == "meo") {
        return Meo();
    }
    if (id == "zarvik") {
        return Zarvik();
    }
    if (id == "brumald") {
        return Brumald();
    }
    if (id == "nerd_emoji") {
        return NerdEmoji();
    }
    if (id == "plonder") {
        return Plonder();
    }
    if (id == "vessary") {
        return Vessary();
    }
    if (id == "sponge") {
        return Sponge();
    }
    if (id == "dribbon") {
        return Dribbon();
    }
    const double loop = 3.0;
    const float f = Snap(65.0f, loop);
    std::vector<float> track = RenderLoop(Samples(loop), [&](int i) { return Saw(f * Time(i)) * 0.3f; });
    Normalize(track, 0.6f);
    return track;
}

} // namespace assetgen
