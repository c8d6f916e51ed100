#pragma once

#include <string_view>
#include <vector>

namespace assetgen {

// The nextbots' looping voices, 2.4 to 4 s each: drones, warbles, chirps, growls, all synthesized.
class BotVoices {
public:
    // The voice of `id` (a FaceArt id); an unknown id gets a plain low drone.
    static std::vector<float> Voice(std::string_view id);
};

} // namespace assetgen
