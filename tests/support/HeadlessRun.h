#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// The facechase executable as a user runs it (FACECHASE_BINARY): its exit code, what it printed,
// and the last JSON line of stdout, the summary (null when there is none).
struct HeadlessRun {
    int exitCode = -1;
    std::string out;
    nlohmann::json summary;
};

// `environment` prefixes the command (e.g. "NAME=value "); stderr joins `out` unless dropped.
inline HeadlessRun RunFacechase(const std::string& args, bool dropStderr = false, const std::string& environment = {}) {
    const std::string command =
        environment + FACECHASE_BINARY + " " + args + (dropStderr ? " 2>/dev/null" : " 2>&1");
    HeadlessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        run.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with('{')) {
            run.summary = nlohmann::json::parse(line, nullptr, false);
        }
    }
    return run;
}

// One JSON object a line, as the trace and analytics.jsonl are written.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}
