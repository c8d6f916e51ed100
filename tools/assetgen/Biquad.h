#pragma once

namespace assetgen {

// A second-order filter (the usual audio cookbook forms) at 44100 Hz. Retuning keeps the state, so a
// filter can sweep while it runs.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, float frequency, float q);

    // New corner (or centre) frequency in Hz and quality; the kind stays.
    void Tune(float frequency, float q);
    float Process(float x);

private:
    Kind _kind;
    float _b0 = 1.0f, _b1 = 0.0f, _b2 = 0.0f, _a1 = 0.0f, _a2 = 0.0f;
    float _z1 = 0.0f, _z2 = 0.0f;
};

} // namespace assetgen
