/*
 * Records each analytics event twice: as one line of JSON appended to a file, and as a trace
 * event. The constructor opens the file and the destructor closes it. If opening fails, the error
 * is logged once and LogEvent goes on with the trace alone.
 */
#include "engine/services/AnalyticsStandIn.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

AnalyticsStandIn::AnalyticsStandIn(const std::filesystem::path& file) {
    // With an error code the call does not throw; a folder that could not be made shows up as a
    // failed fopen.
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    _file = std::fopen(file.c_str(), "a");
    if (!_file) {
        Log::Error("analytics: cannot write " + file.string() + "; events go to the trace only");
    }
}

AnalyticsStandIn::~AnalyticsStandIn() {
    if (_file) {
        std::fclose(_file);
    }
}

// The key tells the value's type: an integer 3 is written under "int", a double 3.0 under
// "double".
nlohmann::json AnalyticsStandIn::ParamsJson(const AnalyticsParams& params) {
    nlohmann::json list = nlohmann::json::array();
    for (const AnalyticsParam& p : params) {
        nlohmann::json entry = {{"name", p.name}};
        if (const auto* i = std::get_if<std::int64_t>(&p.value)) {
            entry["int"] = *i;
        } else if (const auto* d = std::get_if<double>(&p.value)) {
            // JSON has no NaN or infinity; they are written as null.
            entry["double"] = std::isfinite(*d) ? nlohmann::json(*d) : nlohmann::json(nullptr);
        } else {
            entry["text"] = std::get<std::string>(p.value);
        }
        list.push_back(std::move(entry));
    }
    return list;
}

void AnalyticsStandIn::LogEvent(std::string_view name, const AnalyticsParams& params) {
    nlohmann::json paramsJson = ParamsJson(params);
    if (_file) {
        // Rounded to milliseconds: 12.34567 becomes 12.346.
        const double t = std::round(Time::realtime() * 1000.0) / 1000.0;
        const nlohmann::json line = {{"t", t}, {"name", name}, {"params", paramsJson}};
        // The -1 keeps the event on one line. By default dump throws on invalid UTF-8; here the
        // bad bytes are replaced.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fwrite(text.data(), 1, text.size(), _file);
        std::fputc('\n', _file);
        // A crash must not take the events before it along.
        std::fflush(_file);
    }
    // The parameters are moved only now, after the file line has taken its copy.
    Trace::Event("analytics", {{"name", name}, {"params", std::move(paramsJson)}});
}

} // namespace engine
