#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the level's name as it appears in the trace.
std::string_view LogLevelName(LogLevel level);

// The engine's log. Every line goes to stderr (unless muted), to the trace sink when one is set,
// and to every live LogCapture.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Whether a line of this level would reach anyone: stderr, the trace sink or a capture. Code
    // that builds a line every frame asks first, so a line nobody takes costs nothing.
    static bool Wants(LogLevel level);

    // Receives every line from `minimum` up; the headless runner points it at the trace.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetTraceSink(Sink sink, LogLevel minimum = LogLevel::Info);

    // Tests and headless runs keep stderr quiet for info lines.
    static void SetStderrLevel(LogLevel minimum);
    static void MuteStderr(bool muted);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Records the lines written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return _lines; }
    // Lines of this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

} // namespace engine
