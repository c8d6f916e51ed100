/*
 * Sends trace events as JSON lines to a file, an observer or both. The functions share one state
 * object and keep the enabled flag true while either target is set, so closing the file leaves an
 * observer working.
 */
#include "engine/core/Trace.h"

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct TraceState {
    std::FILE* file = nullptr;
    Trace::Observer observer;
    bool writing = false; // a log line written while writing an event must not recurse
};

TraceState& State() {
    static TraceState state;
    return state;
}

} // namespace

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    // The error code keeps create_directories from throwing; whether the file opens below decides
    // the result.
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    State().file = std::fopen(file.c_str(), "w");
    if (!State().file) {
        Log::Error("Cannot create the trace file " + file.string());
        return false;
    }
    _enabled = true;
    return true;
}

void Trace::Close() {
    TraceState& state = State();
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    _enabled = static_cast<bool>(state.observer);
}

void Trace::SetObserver(Observer observer) {
    State().observer = std::move(observer);
    _enabled = State().file || State().observer;
}

void Trace::Event(std::string_view type, nlohmann::json fields) {
    TraceState& state = State();
    if (!_enabled || state.writing) {
        return;
    }
    state.writing = true;
    nlohmann::json line = {{"t", Time::time()}, {"frame", Time::frameCount()}, {"type", type}};
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            // Written after the standard values, so a field named t, frame or type replaces them.
            line[key] = std::move(value);
        }
    }
    if (state.file) {
        // No indent keeps each event on one line. Invalid UTF-8 is replaced, where the default
        // handler would throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fwrite(text.data(), 1, text.size(), state.file);
        std::fputc('\n', state.file);
    }
    if (state.observer) {
        // Still under the writing flag, so events raised by the observer are dropped.
        state.observer(line);
    }
    state.writing = false;
}

} // namespace engine
