#pragma once

#include <string>
#include <vector>

namespace assetgen {

// The effects the native sound pool loads, under the asset names the game asks for. The names keep
// the extensions the game uses; the contents are WAV, which the mixers recognise by its header.
class PoolEffects {
public:
    struct Effect {
        std::string name;
        std::vector<float> (*make)();
    };
    // The folder they go into, read by the platform's asset manager.
    static constexpr const char* FOLDER = "streaming-assets";

    static const std::vector<Effect>& All();
};

} // namespace assetgen
