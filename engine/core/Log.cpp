/*
 * Passes each log line to stderr, to the live captures and to the trace sink, each under its own
 * condition. The levels, the sink and the capture list sit in one shared state that these
 * functions reach through State(). A LogCapture enters the list when built and leaves it when
 * destroyed; in between, Write appends straight to its lines.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    Log::Sink traceSink;
    LogLevel traceLevel = LogLevel::Info;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrMuted = false;
    std::vector<LogCapture*> captures;
};

// Built on the first call, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (!state.stderrMuted && level >= state.stderrLevel) {
        // A string_view need not end in a zero byte, so the lengths go along, as the int that %.*s
        // takes.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()), LogLevelName(level).data(),
                     static_cast<int>(text.size()), text.data());
    }
    // Captures take every level, even while stderr is muted or set to a higher minimum.
    for (LogCapture* capture : state.captures) {
        capture->_lines.push_back({level, std::string(text)});
    }
    if (state.traceSink && level >= state.traceLevel) {
        state.traceSink(level, text);
    }
}

// Must mirror the conditions in Write: a receiver known only there would miss the lines of callers
// that ask first.
bool Log::Wants(LogLevel level) {
    const LogState& state = State();
    return (!state.stderrMuted && level >= state.stderrLevel) || !state.captures.empty() ||
           (state.traceSink && level >= state.traceLevel);
}

void Log::SetTraceSink(Sink sink, LogLevel minimum) {
    State().traceSink = std::move(sink);
    State().traceLevel = minimum;
}
void Log::SetStderrLevel(LogLevel minimum) { State().stderrLevel = minimum; }
void Log::MuteStderr(bool muted) { State().stderrMuted = muted; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removes by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
        // An empty fragment is found in every text, so the default counts all lines of the level.
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

} // namespace engine
