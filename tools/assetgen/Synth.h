#pragma once

#include <functional>
#include <vector>

namespace assetgen {

// Building blocks of the synthesized sounds: mono samples at 44100 Hz in [-1, 1].
constexpr int kRate = 44100;
constexpr float kTau = 6.28318531f;

int Samples(double seconds);
// The nearest frequency with a whole number of cycles in `loopSeconds`, so a periodic part of a loop
// meets itself at the seam.
float Snap(float frequency, double loopSeconds);

// Waveforms over a phase in cycles (any real number).
float Sine(double phase);
float Saw(double phase);
float Square(double phase, float duty = 0.5f);
float Triangle(double phase);

// A hump that rises and falls to zero over [0, 1] (a sine's first half), 0 outside.
float Hump(float t);
// Attack, then an exponential fall with time constant `decay` (seconds); 0 before t = 0.
float Strike(float t, float attack, float decay);

// One loop of `count` samples of a continuous signal. `sample(i)` is called once per sample index in
// order, from a settling lead-in (negative indices, dropped) to an overlap past the end that is
// crossfaded into the start: parts that repeat with the loop length are unchanged, noise and filters
// meet without a click.
std::vector<float> RenderLoop(int count, const std::function<float(int)>& sample);
// Adds `sound` into `track` from `start`, wrapping past the end to the start (for loops).
void AddWrapped(std::vector<float>& track, int start, const std::vector<float>& sound, float gain = 1.0f);
// Adds `sound` into `track` from `start`, dropping what falls past the end.
void AddAt(std::vector<float>& track, int start, const std::vector<float>& sound, float gain = 1.0f);
// A sound of `count` samples from a generator called with the time in seconds since its start.
std::vector<float> Render(int count, const std::function<float(float)>& sample);

// Removes the mean, then scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak);
// Scales so the loudest sample is `peak`, leaving zeros at zero.
void ScaleToPeak(std::vector<float>& samples, float peak);
// Short ramps at both ends of a one-shot sound, so it starts and stops at zero.
void FadeEnds(std::vector<float>& samples, int in, int out);

} // namespace assetgen
