#pragma once

#include <vector>

namespace assetgen {

// The background music: 8 bars at 100 beats a minute (19.2 s) of bass, chords, an arpeggio and
// drums, every note written so its tail wraps into the start.
class MusicLoop {
public:
    static std::vector<float> Compose();
};

} // namespace assetgen
