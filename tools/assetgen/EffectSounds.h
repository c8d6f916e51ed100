#pragma once

#include <vector>

namespace assetgen {

// One-shot effects (hit, oof, coin, victory, death, click, select) and the static hiss loop.
class EffectSounds {
public:
    static std::vector<float> Hit();
    static std::vector<float> Oof();
    static std::vector<float> Coin();
    static std::vector<float> Victory();
    static std::vector<float> Death();
    static std::vector<float> Click();
    // A change of choice: a short two-note blip, softer than a button.
    static std::vector<float> Select();
    // A 2 s loop.
    static std::vector<float> Static();
};

} // namespace assetgen
