// The deployment file is read strictly: a typo in a key would otherwise silently change how a
// tester's run behaves. Messages name keys, never values, because some values are secrets.
#include "engine/services/DeploymentSettings.h"

#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Used for both directions of the lookup. The size must equal the number of rows: a spare row
// would be {Success, ""}, and an empty name would then parse as Success.
constexpr std::array<std::pair<RemoteConfigOutcome, std::string_view>, 7> OUTCOMES = {{
    {RemoteConfigOutcome::Success, "success"},
    {RemoteConfigOutcome::Invalid, "invalid"},
    {RemoteConfigOutcome::Throttled, "throttled"},
    {RemoteConfigOutcome::Error, "error"},
    {RemoteConfigOutcome::Pending, "pending"},
    {RemoteConfigOutcome::Never, "never"},
    {RemoteConfigOutcome::Throws, "throws"},
}};

// Walks one object of the document, reporting the first problem as "where: what".
class Reader {
public:
    // Keeps references to the object and to the caller's error text, so it must not outlive
    // either. Callers chain the checks with ||, which stops at the first false, so a later check
    // cannot overwrite the first message.
    Reader(const nlohmann::json& object, std::string where, std::string& error)
        : _object(object), _where(std::move(where)), _error(error) {}

    // Has to be the first check in a chain, because the others look up keys and assume an object.
    // An empty `_where` stands for the top level of the file.
    bool IsObject() {
        if (!_object.is_object()) {
            return Fail(_where.empty() ? "the file must hold one JSON object" : _where + " must be an object");
        }
        return true;
    }
    // The list must cover each key that the caller reads by any other method; one left out here is
    // refused as unknown before its value is looked at.
    bool OnlyKeys(std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : _object.items()) {
            bool found = false;
            for (std::string_view k : known) {
                found = found || k == key;
            }
            if (!found) {
                return Fail("unknown key " + Name(key));
            }
        }
        return true;
    }
    // A missing key leaves `out` as it was, which is how defaults survive. An explicit null is
    // present but no string, so it fails. Flag and Number treat both cases the same way.
    bool Text(std::string_view key, std::string& out) {
        if (const auto* v = Find(key)) {
            if (!v->is_string()) {
                return Fail(Name(key) + " must be a string");
            }
            out = v->get<std::string>();
        }
        return true;
    }
    bool Flag(std::string_view key, bool& out) {
        if (const auto* v = Find(key)) {
            if (!v->is_boolean()) {
                return Fail(Name(key) + " must be true or false");
            }
            out = v->get<bool>();
        }
        return true;
    }
    // A finite number >= minimum (> minimum when `strict`).
    bool Number(std::string_view key, double& out, double minimum, bool strict) {
        if (const auto* v = Find(key)) {
            const bool inRange = v->is_number() && std::isfinite(v->get<double>()) &&
                                 (strict ? v->get<double>() > minimum : v->get<double>() >= minimum);
            if (!inRange) {
                std::ostringstream bound;
                // A stream prints the bound 0 as "0", where std::to_string would give "0.000000".
                bound << minimum;
                return Fail(Name(key) + " must be a number " + (strict ? "above " : "of at least ") + bound.str());
            }
            out = v->get<double>();
        }
        return true;
    }
    // Points into the document without copying, so the result is valid only while the document
    // lives unchanged; null means the key is missing.
    const nlohmann::json* Find(std::string_view key) const {
        auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }
    // The full path of a key for messages: "status" inside the dependency check reads
    // "simulation"."dependencyCheck"."status", and a top-level key is just its quoted name.
    std::string Name(std::string_view key) const {
        return (_where.empty() ? "" : _where + ".") + "\"" + std::string(key) + "\"";
    }
    bool Fail(const std::string& message) {
        _error = message;
        return false;
    }

private:
    const nlohmann::json& _object;
    std::string _where;
    std::string& _error;
};

// Works byte by byte and leaves slashes alone so the path keeps its structure: "/a b" becomes
// "/a%20b", and a literal % becomes %25, so decoding gives back the same path.
std::string PercentEncodePath(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: a byte above 127 in a signed char would be negative, and c >> 4 would
    // index before HEX.
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// Line and column of a byte offset, for a parse error that must not quote the text.
std::string Position(const std::string& text, std::size_t offset) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::string_view RemoteConfigOutcomeName(RemoteConfigOutcome outcome) {
    for (const auto& [o, name] : OUTCOMES) {
        if (o == outcome) {
            return name;
        }
    }
    return "success";
}

std::optional<RemoteConfigOutcome> ParseRemoteConfigOutcome(std::string_view name) {
    for (const auto& [o, n] : OUTCOMES) {
        if (n == name) {
            return o;
        }
    }
    return std::nullopt;
}

std::string DeploymentSettings::ToUrl(const std::string& urlOrPath, const std::filesystem::path& baseDir) {
    if (urlOrPath.empty() || urlOrPath.find("://") != std::string::npos) {
        return urlOrPath;
    }
    std::filesystem::path path(urlOrPath);
    if (path.is_relative()) {
        path = baseDir / path;
    }
    std::error_code ec;
    // weakly_canonical resolves links and dots but accepts a path whose last parts do not exist,
    // so a missing file still gets a URL here.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) {
        // Falls back to removing the dots from the text alone, without asking the file system
        // about links.
        absolute = std::filesystem::absolute(path).lexically_normal();
    }
    return "file://" + PercentEncodePath(absolute.string());
}

// Fills a local copy that starts with the defaults and returns it only if every section passes, so
// a caller never sees half-read settings. `error` is written only on failure.
std::optional<DeploymentSettings>
DeploymentSettings::FromJson(const nlohmann::json& document, const std::filesystem::path& baseDir, std::string& error) {
    DeploymentSettings s;
    Reader top(document, "", error);
    if (!top.IsObject() ||
        !top.OnlyKeys({"cloudStorageRemoteConfigUrl", "termsOfServiceUrl", "privacyPolicyUrl", "sdkKey", "adUnits",
                       "noAds", "simulation"}) ||
        !top.Text("cloudStorageRemoteConfigUrl", s.cloudStorageRemoteConfigUrl) ||
        !top.Text("termsOfServiceUrl", s.termsOfServiceUrl) || !top.Text("privacyPolicyUrl", s.privacyPolicyUrl) ||
        !top.Text("sdkKey", s.sdkKey) || !top.Flag("noAds", s.noAds)) {
        return std::nullopt;
    }
    // Resolved against `baseDir` because this one may be a file path; the terms and privacy URLs
    // stay exactly as written.
    s.cloudStorageRemoteConfigUrl = ToUrl(s.cloudStorageRemoteConfigUrl, baseDir);

    if (const auto* units = top.Find("adUnits")) {
        Reader r(*units, "\"adUnits\"", error);
        if (!r.IsObject() ||
            !r.OnlyKeys(
                {"interstitial", "rewarded", "banner", "mediumRectangle", "appOpen", "appOpenTier2", "appOpenTier3"}) ||
            !r.Text("interstitial", s.adUnits.interstitial) || !r.Text("rewarded", s.adUnits.rewarded) ||
            !r.Text("banner", s.adUnits.banner) || !r.Text("mediumRectangle", s.adUnits.mediumRectangle) ||
            !r.Text("appOpen", s.adUnits.appOpen) || !r.Text("appOpenTier2", s.adUnits.appOpenTier2) ||
            !r.Text("appOpenTier3", s.adUnits.appOpenTier3)) {
            return std::nullopt;
        }
    }

    const auto* simulation = top.Find("simulation");
    if (!simulation) {
        return s;
    }
    Reader sim(*simulation, "\"simulation\"", error);
    if (!sim.IsObject() || !sim.OnlyKeys({"dependencyCheck", "remoteConfig", "ads"})) {
        return std::nullopt;
    }
    if (const auto* ads = sim.Find("ads")) {
        std::vector<std::string> problems;
        s.ads = ReadAdSimulationSettings(*ads, problems);
        if (!problems.empty()) {
            // The ad reader can collect several problems, but `error` holds one, so the first is
            // reported.
            error = problems.front();
            return std::nullopt;
        }
        // Either place can turn ads off and neither can turn them back on: a top-level true stays
        // true when the simulation says false.
        s.noAds = s.noAds || s.ads.noAds;
    }
    s.simulation = *simulation;
    if (const auto* check = sim.Find("dependencyCheck")) {
        Reader r(*check, "\"simulation\".\"dependencyCheck\"", error);
        // Must name the same status as the struct's default, because it is parsed and stored even
        // when the key is missing.
        std::string status = "Available";
        if (!r.IsObject() || !r.OnlyKeys({"status", "delaySeconds"}) || !r.Text("status", status) ||
            !r.Number("delaySeconds", s.dependencyCheck.delaySeconds, 0.0, false)) {
            return std::nullopt;
        }
        // Text has only checked that the value is a string; this step checks that it names a
        // status.
        auto parsed = ParseDependencyStatus(status);
        if (!parsed) {
            error = r.Name("status") + " must be \"Available\" or an unavailable status such as \"UnavailableMissing\"";
            return std::nullopt;
        }
        s.dependencyCheck.status = *parsed;
    }
    if (const auto* remote = sim.Find("remoteConfig")) {
        Reader r(*remote, "\"simulation\".\"remoteConfig\"", error);
        std::string outcome = "success";
        // The bounds differ: a delay of 0 is accepted, while a throttleSeconds of 0 is refused
        // with "must be a number above 0".
        if (!r.IsObject() || !r.OnlyKeys({"document", "delaySeconds", "outcome", "throttleSeconds"}) ||
            !r.Text("document", s.remoteConfig.document) ||
            !r.Number("delaySeconds", s.remoteConfig.delaySeconds, 0.0, false) || !r.Text("outcome", outcome) ||
            !r.Number("throttleSeconds", s.remoteConfig.throttleSeconds, 0.0, true)) {
            return std::nullopt;
        }
        auto parsed = ParseRemoteConfigOutcome(outcome);
        if (!parsed) {
            error = r.Name("outcome") + " must be one of \"success\", \"invalid\", \"throttled\", \"error\", "
                                        "\"pending\", \"never\", \"throws\"";
            return std::nullopt;
        }
        s.remoteConfig.outcome = *parsed;
        // An empty document stays empty through ToUrl, which keeps its meaning of serving no
        // values.
        s.remoteConfig.document = ToUrl(s.remoteConfig.document, baseDir);
    }
    return s;
}

// Relative paths inside the file are resolved against the file's own folder, not the working
// directory. Failures from FromJson get the file name put in front, so the message names both file
// and key.
std::optional<DeploymentSettings> DeploymentSettings::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the deployment settings " + file.string();
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and Position from 0, so byte 5 becomes offset 4; the test
        // for 0 keeps the unsigned subtraction from wrapping around.
        error = file.string() + ": not valid JSON at " + Position(text, e.byte == 0 ? 0 : e.byte - 1);
        return std::nullopt;
    }
    auto settings = FromJson(document, file.parent_path(), error);
    if (!settings) {
        error = file.string() + ": " + error;
    }
    return settings;
}

} // namespace engine
