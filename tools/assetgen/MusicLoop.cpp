/*
 * Renders each note or drum hit into its own buffer, then mixes the buffers into one fixed-length
 * track at sample offsets worked out from bar and beat. The instruments build their sound from
 * running phases, filters and envelopes. Pads, snares and hats draw from one generator with a
 * fixed seed, so adding, removing or reordering those calls changes the random values every later
 * one gets. Levelling comes last, once the whole track is mixed.
 */
#include "MusicLoop.h"

#include <cmath>

#include "Biquad.h"
#include "Rng.h"
#include "Synth.h"

namespace assetgen {
namespace {

constexpr double kBeat = 0.6;
constexpr double kEighth = kBeat / 2.0;
constexpr double kSixteenth = kBeat / 4.0;
constexpr int kBars = 8;
constexpr double kBar = kBeat * 4.0;

// Equal temperament around A at 440 Hz: twelve semitones double the frequency, so note 45 is two
// octaves below 69 and gives 110 Hz.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Pitches are MIDI note numbers, so Compose can transpose them by adding semitones before Note
// turns them into hertz.
struct Bar {
    int root;     // the bass note
    int chord[3]; // the pad's notes
};

// A minor with a dark turn: Am F Dm E, Am F G E.
constexpr Bar kSong[kBars] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
                              {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}};

// The square runs at half the phase, an octave below the saw. The buffer is 0.05 s longer than the
// note to hold the fade; with a length of 0.24 that makes 0.29 s, just inside the 0.3 s eighth.
std::vector<float> BassNote(float f, float length) {
    Biquad filter(Biquad::Kind::LowPass, 900.0f, 2.0f);
    double phase = 0.0;
    return Render(Samples(length + 0.05), [&](float t) {
        phase += f / kRate;
        // The cutoff falls from 1350 Hz towards 250 Hz, giving each note a bright start.
        filter.Tune(250.0f + 1100.0f * std::exp(-t / 0.06f), 2.0f);
        const float env =
            std::min(1.0f, t / 0.004f) * (t < length ? 1.0f : std::max(0.0f, 1.0f - (t - length) / 0.05f));
        return filter.Process(Saw(phase) + 0.6f * Square(phase * 0.5)) * env * std::exp(-t / 0.5f);
    });
}

// Two saws detuned by 0.4% either way beat slowly against each other: at 220 Hz they are 1.76 Hz
// apart. Random start phases keep the notes of a chord from lining up.
std::vector<float> PadNote(float f, float length, Rng& rng) {
    Biquad filter(Biquad::Kind::LowPass, 1400.0f, 0.8f);
    double a = rng.Uniform(), b = rng.Uniform();
    const float release = 0.5f;
    return Render(Samples(length + release), [&](float t) {
        a += f * 1.004f / kRate;
        b += f * 0.996f / kRate;
        const float attack = std::min(1.0f, t / 0.35f);
        const float tail = t < length ? 1.0f : std::max(0.0f, 1.0f - (t - length) / release);
        return filter.Process(Saw(a) + Saw(b)) * attack * tail;
    });
}

std::vector<float> Pluck(float f) {
    double phase = 0.0;
    return Render(Samples(0.3), [&](float t) {
        phase += f / kRate;
        return (Triangle(phase) + 0.3f * Sine(phase * 2.0)) * Strike(t, 0.002f, 0.09f);
    });
}

// The pitch drops from 155 Hz towards 45 Hz; tanh rounds off the peaks and keeps them within 1.
std::vector<float> Kick() {
    double phase = 0.0;
    return Render(Samples(0.35), [&](float t) {
        phase += (45.0f + 110.0f * std::exp(-t / 0.03f)) / kRate;
        return std::tanh(1.5f * Sine(phase) * Strike(t, 0.001f, 0.12f));
    });
}

std::vector<float> Snare(Rng& rng) {
    Biquad snap(Biquad::Kind::BandPass, 1900.0f, 0.8f);
    double phase = 0.0;
    return Render(Samples(0.25), [&](float t) {
        phase += 190.0f / kRate;
        return snap.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.001f, 0.06f) * 1.6f +
               Sine(phase) * Strike(t, 0.001f, 0.04f) * 0.5f;
    });
}

std::vector<float> Hat(Rng& rng, float decay) {
    Biquad air(Biquad::Kind::HighPass, 7000.0f, 0.7f);
    return Render(Samples(decay * 6.0f),
                  [&](float t) { return air.Process(rng.Range(-1.0f, 1.0f)) * Strike(t, 0.0005f, decay); });
}

} // namespace

std::vector<float> MusicLoop::Compose() {
    Rng rng(31);
    std::vector<float> track(static_cast<std::size_t>(Samples(kBar * kBars)));
    // Rendered once and reused because it uses no random numbers, while each snare and hat gets
    // fresh noise.
    const std::vector<float> kick = Kick();
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& chords = kSong[bar];
        const double start = kBar * bar;
        // Bass in driving eighths: root, octave and fifth.
        const int pattern[8] = {0, 0, 12, 0, 0, 7, 12, 0};
        for (int k = 0; k < 8; ++k) {
            AddWrapped(track, Samples(start + kEighth * k), BassNote(Note(chords.root + pattern[k]), 0.24f), 0.3f);
        }
        for (int note : chords.chord) {
            AddWrapped(track, Samples(start), PadNote(Note(note), static_cast<float>(kBar), rng), 0.06f);
        }
        // The arpeggio comes in for the second half, so the loop builds and falls back.
        if (bar >= 4) {
            const int order[4] = {0, 1, 2, 1};
            for (int k = 0; k < 16; ++k) {
                // In the second half of the bar the odd steps rise one more octave. With chord 57,
                // 60, 64, step 1 plays 72, step 8 plays 69 and step 9 plays 84.
                const int note = chords.chord[order[k % 4]] + 12 + (k >= 8 ? 12 : 0) * (k % 2);
                AddWrapped(track, Samples(start + kSixteenth * k), Pluck(Note(note)), 0.12f);
            }
        }
        for (int beat = 0; beat < 4; ++beat) {
            const double at = start + kBeat * beat;
            if (beat % 2 == 0) {
                AddWrapped(track, Samples(at), kick, 0.55f);
            } else {
                AddWrapped(track, Samples(at), Snare(rng), 0.3f);
            }
            AddWrapped(track, Samples(at), Hat(rng, 0.02f), 0.08f);
            // The last off-beat of the loop gets a longer hat. It starts at 18.9 s and lasts 0.72
            // s, so its end carries over into the start.
            AddWrapped(track, Samples(at + kEighth), Hat(rng, bar == kBars - 1 && beat == 3 ? 0.12f : 0.03f), 0.12f);
        }
        // Every second bar gets an extra kick an eighth before the next bar.
        if (bar % 2 == 1) {
            AddWrapped(track, Samples(start + kBeat * 3.5), kick, 0.4f);
        }
    }
    // Must follow the last bar, whose tails still alter the start of the track.
    Normalize(track, 0.7f);
    return track;
}

} // namespace assetgen
