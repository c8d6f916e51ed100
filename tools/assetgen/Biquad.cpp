/*
 * Filters sound sample by sample at 44100 Hz with a second-order section. Tune turns frequency and
 * Q into coefficients and leaves the two delay values alone, so the filter can be retuned in
 * mid-sound.
 */
#include "Biquad.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Biquad::Biquad(Kind kind, float frequency, float q) : _kind(kind) {
    Tune(frequency, q);
}

void Biquad::Tune(float frequency, float q) {
    constexpr float kRate = 44100.0f;
    // Kept between 10 Hz and 19845 Hz, below the half rate where the formulas break down.
    const float w = 2.0f * 3.14159265f * std::clamp(frequency, 10.0f, kRate * 0.45f) / kRate;
    const float cw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    const float a0 = 1.0f + alpha;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    switch (_kind) {
    case Kind::LowPass:
        b0 = (1.0f - cw) * 0.5f;
        b1 = 1.0f - cw;
        b2 = b0;
        break;
    case Kind::HighPass:
        b0 = (1.0f + cw) * 0.5f;
        b1 = -(1.0f + cw);
        b2 = b0;
        break;
    case Kind::BandPass:
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    _b0 = b0 / a0;
    _b1 = b1 / a0;
    _b2 = b2 / a0;
    _a1 = -2.0f * cw / a0;
    _a2 = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = _b0 * x + _z1;
    // Reads _z2 before the next line overwrites it.
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return y;
}

} // namespace assetgen
