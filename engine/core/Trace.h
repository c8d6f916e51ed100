#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// The event trace of a run: one JSON object per line, {"t": game clock, "frame": n, "type": ..., ...}.
// Writing is a no-op while no trace is open; test enabled() before building costly fields.
class Trace {
public:
    // False (with an error logged) when the file cannot be created.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    static bool enabled() { return _enabled; }

    static void Event(std::string_view type, nlohmann::json fields = nlohmann::json::object());

    // Tests observe events without a file.
    using Observer = std::function<void(const nlohmann::json&)>;
    static void SetObserver(Observer observer);

private:
    static inline bool _enabled = false;
};

} // namespace engine
