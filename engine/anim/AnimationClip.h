#pragma once

#include <string>

namespace engine {

// A named stretch of animation; headless there are no keys, only its timing.
struct AnimationClip {
    std::string name;
    float length = 1.0f; // seconds
    bool loop = true;
};

} // namespace engine
