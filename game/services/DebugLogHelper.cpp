/*
 * Sends developer lines to the info log behind a fixed prefix. When enabled() is false, if
 * constexpr discards the bodies, which leaves the parameters unused and is why they are marked
 * maybe_unused.
 */
#include "game/services/DebugLogHelper.h"

#include <string>

#include "engine/core/Log.h"

void DebugLogHelper::VantaLog([[maybe_unused]] std::string_view msg) {
    if constexpr (enabled()) {
        engine::Log::Info(std::string(VANTA_SCRIPT) + " " + std::string(msg));
    }
}

void DebugLogHelper::LogWithColor([[maybe_unused]] std::string_view msg, [[maybe_unused]] std::string_view color) {
    if constexpr (enabled()) {
        engine::Log::Info(std::string(VANTA_SCRIPT) + " <color=" + std::string(color) + ">" + std::string(msg) +
                          "</color>");
    }
}

void DebugLogHelper::LogOnlyInEditor(std::string_view msg) {
    VantaLog(msg);
}
