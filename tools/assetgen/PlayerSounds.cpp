/*
 * Builds seamless footstep and breathing loops by laying slightly varied single sounds at even
 * intervals on a track of fixed length. Each public method supplies a length, a count and a fixed
 * seed. Its helper hands one generator by reference to every sound in turn, so the loop comes out
 * the same each time, and adding or reordering a draw changes all that follows.
 */
#include "PlayerSounds.h"

#include <cmath>

#include "Biquad.h"
#include "Rng.h"
#include "Synth.h"

namespace assetgen {
namespace {

// One footfall on a hard floor: a low thump of the heel, the tap of the sole and a short scuff.
std::vector<float> Step(float strength, float brightness, Rng& rng) {
    Biquad tap(Biquad::Kind::LowPass, 1800.0f * brightness, 0.8f);
    Biquad scuff(Biquad::Kind::BandPass, 1100.0f * brightness, 0.9f);
    double phase = 0.0;
    const float pitch = rng.Range(0.92f, 1.08f);
    return Render(Samples(0.22), [&](float t) {
        // The pitch falls from 105 Hz towards 50 Hz, so the phase is summed in cycles sample by
        // sample; multiplying frequency by time would bend the pitch wrongly.
        const float f = (50.0f + 55.0f * std::exp(-t / 0.03f)) * pitch;
        phase += f / kRate;
        const float thump = Sine(phase) * Strike(t, 0.002f, 0.04f);
        const float noise = rng.Range(-1.0f, 1.0f);
        const float click = tap.Process(noise) * Strike(t, 0.001f, 0.018f);
        const float drag = scuff.Process(noise) * Hump((t - 0.025f) / 0.09f) * 0.5f;
        return strength * (0.9f * thump + 1.1f * click + drag);
    });
}

std::vector<float> Steps(double seconds, int count, float brightness, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<float> track(static_cast<std::size_t>(Samples(seconds)));
    const double interval = seconds / count;
    for (int i = 0; i < count; ++i) {
        // At most 8 ms early against a 20 ms offset, so even the first step starts no sooner than
        // 12 ms into the track.
        const double jitter = rng.Range(-0.008f, 0.008f);
        const float strength = (i % 2 == 0 ? 1.0f : 0.85f) * rng.Range(0.9f, 1.05f);
        AddWrapped(track, Samples(interval * i + jitter + 0.02), Step(strength, brightness, rng));
    }
    Normalize(track, 0.7f);
    return track;
}

// One breath in and out: filtered noise, brighter on the way in, with a faint voice when hard.
std::vector<float> Breath(float in, float out, float effort, Rng& rng) {
    Biquad inhale(Biquad::Kind::BandPass, 1900.0f, 0.7f);
    Biquad exhale(Biquad::Kind::BandPass, 850.0f + 400.0f * effort, 0.6f);
    Biquad air(Biquad::Kind::HighPass, 250.0f, 0.7f);
    double phase = 0.0;
    const float gap = 0.06f;
    return Render(Samples(in + gap + out), [&](float t) {
        const float noise = air.Process(rng.Range(-1.0f, 1.0f));
        const float up = inhale.Process(noise) * std::pow(Hump(t / in), 1.5f) * 0.55f;
        // Negative until the in-breath and the gap are over, hence the guard before the square
        // root. The root reaches 0.5 at te = 0.25, which moves the middle of the hump to a quarter
        // of the way through.
        const float te = (t - in - gap) / out;
        // Out-breaths push at first and trail off.
        const float downEnv = te > 0.0f && te < 1.0f ? std::pow(Hump(std::sqrt(te)), 1.2f) : 0.0f;
        phase += 105.0 / kRate;
        const float voice = Saw(phase) * 0.04f * effort;
        const float down = (exhale.Process(noise) + voice) * downEnv;
        return up + down;
    });
}

std::vector<float> Breaths(double seconds, int count, float in, float out, float effort, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<float> track(static_cast<std::size_t>(Samples(seconds)));
    const double interval = seconds / count;
    for (int i = 0; i < count; ++i) {
        const float scale = rng.Range(0.92f, 1.06f);
        const float gain = rng.Range(0.85f, 1.0f);
        // Running breaths can last 0.52 * 1.06 + 0.06 = 0.61 s but start every 0.6 s, so they
        // overlap and the last can cross the loop's end; it has to wrap.
        AddWrapped(track, Samples(interval * i + 0.05), Breath(in * scale, out * scale, effort, rng), gain);
    }
    Normalize(track, 0.5f);
    return track;
}

} // namespace

std::vector<float> PlayerSounds::Walk() {
    return Steps(4.0, 8, 1.0f, 1001);
}

std::vector<float> PlayerSounds::Run() {
    return Steps(3.0, 10, 1.35f, 1002);
}

std::vector<float> PlayerSounds::BreathWalk() {
    return Breaths(4.0, 2, 0.75f, 0.95f, 0.2f, 1003);
}

std::vector<float> PlayerSounds::BreathRun() {
    return Breaths(2.4, 4, 0.22f, 0.3f, 1.0f, 1004);
}

} // namespace assetgen
