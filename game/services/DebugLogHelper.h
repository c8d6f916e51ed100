#pragma once

#include <string_view>

// The framework's developer log: lines carry the "[vanta-script]" prefix and go to the info log.
// Release builds (NDEBUG) write nothing at all.
class DebugLogHelper {
public:
    DebugLogHelper() = delete;

    static constexpr std::string_view VANTA_SCRIPT = "[vanta-script]";

    static void VantaLog(std::string_view msg);
    // The line wrapped in a colour tag for a rich-text console: <color=red>msg</color>.
    static void LogWithColor(std::string_view msg, std::string_view color);
    // Lines meant for the developer's machine only; the same as VantaLog here.
    static void LogOnlyInEditor(std::string_view msg);
    // False in release builds.
    static constexpr bool enabled() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
};
