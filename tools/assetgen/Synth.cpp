/*
 * Turns formulas into mono sample buffers: waveforms and envelopes give single values, the two
 * renderers call a sample function in ascending index order to fill a buffer, and the rest mix or
 * level buffers in place. Nothing here keeps state, so a filter's memory has to live in the
 * caller's sample function. Levelling belongs after mixing, since adding sounds changes the peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

float Snap(float frequency, double loopSeconds) {
    // 100.3 Hz over 2 s is 200.6 cycles, rounded to 201, which gives 100.5 Hz. The minimum of one
    // cycle stops a very low tone from becoming 0 Hz.
    const double cycles = std::max(1.0, std::round(frequency * loopSeconds));
    return static_cast<float>(cycles / loopSeconds);
}

float Sine(double phase) {
    // Dropping the whole cycles keeps the sine's argument small, and floor also maps negative
    // phases: -0.25 becomes 0.75.
    return static_cast<float>(std::sin(kTau * (phase - std::floor(phase))));
}

float Saw(double phase) {
    return static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
}

float Square(double phase, float duty) {
    return (phase - std::floor(phase)) < duty ? 1.0f : -1.0f;
}

float Triangle(double phase) {
    const double f = phase - std::floor(phase);
    return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
}

float Hump(float t) {
    return (t <= 0.0f || t >= 1.0f) ? 0.0f : std::sin(t * 3.14159265f);
}

float Strike(float t, float attack, float decay) {
    if (t < 0.0f) {
        return 0.0f;
    }
    // With an attack of 0 this branch is skipped, so the division never sees a zero.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

std::vector<float> RenderLoop(int count, const std::function<float(int)>& sample) {
    const int leadIn = Samples(0.5);
    const int overlap = Samples(0.25);
    for (int i = -leadIn; i < 0; ++i) {
        sample(i);
    }
    std::vector<float> out(static_cast<std::size_t>(count + overlap));
    for (int i = 0; i < count + overlap; ++i) {
        out[static_cast<std::size_t>(i)] = sample(i);
    }
    // Equal-power crossfade: keeps uncorrelated noise at one loudness across the seam.
    for (int i = 0; i < overlap; ++i) {
        // At i = 0 the tail weighs almost 1, so the loop opens close to out[count], the sample
        // that would have followed the last one kept.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
        const float in = std::sin(t * 1.5707963f);
        const float tail = std::cos(t * 1.5707963f);
        auto& head = out[static_cast<std::size_t>(i)];
        head = head * in + out[static_cast<std::size_t>(count + i)] * tail;
    }
    out.resize(static_cast<std::size_t>(count));
    return out;
}

void AddWrapped(std::vector<float>& track, int start, const std::vector<float>& sound, float gain) {
    const int n = static_cast<int>(track.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // The second modulo lifts negative positions: -3 in a track of 10 becomes 7. The track
        // must not be empty.
        const int at = ((start + static_cast<int>(i)) % n + n) % n;
        track[static_cast<std::size_t>(at)] += sound[i] * gain;
    }
}

void AddAt(std::vector<float>& track, int start, const std::vector<float>& sound, float gain) {
    for (std::size_t i = 0; i < sound.size(); ++i) {
        // A negative start wraps to a huge index that fails the bound check; from -2, the third
        // sample lands on 0.
        const std::size_t at = static_cast<std::size_t>(start) + i;
        if (at < track.size()) {
            track[at] += sound[i] * gain;
        }
    }
}

std::vector<float> Render(int count, const std::function<float(float)>& sample) {
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i)] = sample(static_cast<float>(i) / kRate);
    }
    return out;
}

void Normalize(std::vector<float>& samples, float peak) {
    if (samples.empty()) {
        return;
    }
    double sum = 0.0;
    for (float s : samples) {
        sum += s;
    }
    const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) {
        s -= mean;
    }
    // Runs after the mean is gone, because that shift changes which sample is loudest.
    ScaleToPeak(samples, peak);
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

void FadeEnds(std::vector<float>& samples, int in, int out) {
    const int n = static_cast<int>(samples.size());
    for (int i = 0; i < std::min(in, n); ++i) {
        // The first sample gets gain 0. A sound shorter than the ramp never reaches full gain.
        samples[static_cast<std::size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (int i = 0; i < std::min(out, n); ++i) {
        samples[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

} // namespace assetgen
