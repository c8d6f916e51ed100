#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound as the game sees it: a name, a length and the file it came from. The samples belong to
// the audio backend, which loads them from `path`.
struct AudioClip {
    std::string name;
    float length = 1.0f; // seconds
    // As passed to Load; empty for a clip made in code (plays nothing). The braces let {name, length} stand.
    std::string path{};

    // A clip named after the file (its name without folder or extension). The length comes from the
    // header of a PCM WAV file; a missing or unreadable file gives 1 s. Cached by path: the same path
    // returns the same clip. Safe to call from any thread.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
};

} // namespace engine
