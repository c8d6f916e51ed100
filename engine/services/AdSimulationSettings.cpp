/*
 * Turns the "ads" JSON object into settings, starting from the defaults and overwriting them key
 * by key. Reader checks a value completely before it assigns it, so a rejected value leaves the
 * default in place and adds a line to the problem list, and reading goes on with the next key.
 * Unknown keys are reported but change nothing. Once all the formats are read, the banner's
 * settings are copied to the medium rectangle.
 */
#include "engine/services/AdSimulationSettings.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// The formats testers script, by their key; the medium rectangle follows the banner.
constexpr std::array<std::pair<AdFormat, const char*>, 4> FORMAT_KEYS = {{
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Banner, "banner"},
    {AdFormat::AppOpen, "appOpen"},
}};

// Keeps a reference to the caller's problem list, which must outlive the reader.
class Reader {
public:
    explicit Reader(std::vector<std::string>& problems) : _problems(problems) {}

    void Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& value) {
        // The const operator[] of nlohmann::json must not be used with a missing key, so each
        // method asks contains first. A missing key is no problem and adds no line.
        if (!object.contains(key)) {
            return;
        }
        const nlohmann::json& v = object[key];
        if (!v.is_boolean()) {
            Problem(Name(path, key), "must be true or false");
            return;
        }
        value = v.get<bool>();
    }

    // `minExclusive`: the lower limit is not allowed itself.
    void Number(const nlohmann::json& object, const std::string& path, const char* key, double& value, double min,
                double max, bool minExclusive = false) {
        if (!object.contains(key)) {
            return;
        }
        const nlohmann::json& v = object[key];
        // Integers count as numbers too, so 5 is read as 5.0.
        if (!v.is_number()) {
            Problem(Name(path, key), "must be a number");
            return;
        }
        const double d = v.get<double>();
        // NaN compares false with both limits and would pass them, hence the separate finite
        // check. With `minExclusive` and a minimum of 0, a value of 0 is refused and 0.001
        // accepted.
        if (!std::isfinite(d) || d < min || (minExclusive && d == min) || d > max) {
            Problem(Name(path, key), "must lie in " + Range(min, max, minExclusive));
            return;
        }
        value = d;
    }

    void Codes(const nlohmann::json& object, const std::string& path, std::vector<AdErrorCode>& codes) {
        if (!object.contains("failureCodes")) {
            return;
        }
        const nlohmann::json& v = object["failureCodes"];
        if (!v.is_array()) {
            Problem(Name(path, "failureCodes"), "must be a list of error code names");
            return;
        }
        // Collected apart, so that `codes` is replaced as a whole or not at all. ["Timeout",
        // "Foo"] gives Timeout and one problem line.
        std::vector<AdErrorCode> read;
        for (const nlohmann::json& item : v) {
            std::optional<AdErrorCode> code;
            if (item.is_string()) {
                code = ParseAdErrorCode(item.get<std::string>());
            }
            if (!code) {
                Problem(Name(path, "failureCodes"), "holds an entry that is no error code name; skipped");
                continue;
            }
            read.push_back(*code);
        }
        // Keeps the list from ever becoming empty. ["Foo"] leaves the default and adds a second
        // problem line; an empty array leaves it without any.
        if (!read.empty()) {
            codes = std::move(read);
        } else if (!v.empty()) {
            Problem(Name(path, "failureCodes"), "has no known code; NoFill is used");
        }
    }

    // One bad entry rejects the whole list, unlike in Codes: the position of an entry says which
    // unit it belongs to, and skipping one would shift those after it. An empty list is accepted.
    void Tiers(const nlohmann::json& object, const std::string& path, std::vector<bool>& tiers) {
        if (!object.contains("tiers")) {
            return;
        }
        const nlohmann::json& v = object["tiers"];
        if (!v.is_array() || v.size() > 3) {
            Problem(Name(path, "tiers"), "must be a list of up to three \"fail\" or \"success\"");
            return;
        }
        std::vector<bool> read;
        for (const nlohmann::json& item : v) {
            // An entry that is not text becomes an empty string, which fails the test below like
            // any wrong word.
            const std::string text = item.is_string() ? item.get<std::string>() : std::string();
            if (text != "fail" && text != "success") {
                Problem(Name(path, "tiers"), "must be a list of up to three \"fail\" or \"success\"");
                return;
            }
            read.push_back(text == "success");
        }
        tiers = std::move(read);
    }

    // False both for a missing key and for a wrong type, but only the wrong type is reported. True
    // means the caller can index the key and read it as an object.
    bool Object(const nlohmann::json& object, const std::string& path, const char* key) {
        if (!object.contains(key)) {
            return false;
        }
        if (!object[key].is_object()) {
            Problem(Name(path, key), "must be an object");
            return false;
        }
        return true;
    }

    // `path` is where the key sits: "\"simulation\".\"ads\"".
    static std::string Name(const std::string& path, std::string_view key) {
        // The result can serve as the path of the next level: the root path with "banner" gives
        // "simulation"."ads"."banner", and the keys inside it are named from there.
        return path + ".\"" + std::string(key) + "\"";
    }
    void Problem(const std::string& name, const std::string& what) { _problems.push_back(name + " " + what); }

    void OnlyKeys(const nlohmann::json& object, const std::string& path,
                  std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                _problems.push_back("unknown key " + Name(path, key));
            }
        }
    }

private:
    static std::string Format(double d) {
        std::string s = nlohmann::json(d).dump();
        // A double that is whole is dumped with a trailing ".0", so 600.0 becomes "600" in the
        // message while 0.5 stays as it is.
        if (s.ends_with(".0")) {
            s.resize(s.size() - 2);
        }
        return s;
    }
    static std::string Range(double min, double max, bool minExclusive) {
        // A round bracket marks an excluded lower limit: (0, 600] against [0, 600].
        return (minExclusive ? "(" : "[") + Format(min) + ", " + Format(max) + "]";
    }

    std::vector<std::string>& _problems;
};

} // namespace

AdSimulationSettings ReadAdSimulationSettings(const nlohmann::json& ads, std::vector<std::string>& problems) {
    AdSimulationSettings settings;
    Reader read(problems);
    const std::string root = "\"simulation\".\"ads\"";
    if (!ads.is_object()) {
        read.Problem(root, "must be an object; the defaults are used");
        return settings;
    }
    read.OnlyKeys(ads, root, {"noAds", "initializeSeconds", "interstitial", "rewarded", "banner", "appOpen"});
    read.Bool(ads, root, "noAds", settings.noAds);
    read.Number(ads, root, "initializeSeconds", settings.initializeSeconds, 0.0, 600.0);
    for (const auto& [format, key] : FORMAT_KEYS) {
        if (!read.Object(ads, root, key)) {
            continue;
        }
        const nlohmann::json& o = ads[key];
        const std::string path = Reader::Name(root, key);
        // A reference into `settings`, so the reads below change the result directly.
        AdFormatSimulation& f = settings.of(format);
        // "enabled" and "tiers" are known for app-open only; under another format they are
        // reported as unknown keys and not read.
        if (format == AdFormat::AppOpen) {
            read.OnlyKeys(o, path,
                          {"fill", "loadSeconds", "failureCodes", "displayFailure", "closeAfterSeconds", "earlyClose",
                           "enabled", "tiers"});
        } else {
            read.OnlyKeys(o, path,
                          {"fill", "loadSeconds", "failureCodes", "displayFailure", "closeAfterSeconds", "earlyClose"});
        }
        read.Number(o, path, "fill", f.fill, 0.0, 1.0);
        read.Number(o, path, "loadSeconds", f.loadSeconds, 0.0, 600.0);
        read.Codes(o, path, f.failureCodes);
        read.Number(o, path, "displayFailure", f.displayFailure, 0.0, 1.0);
        // The final true excludes 0, so an ad runs for at least some time.
        read.Number(o, path, "closeAfterSeconds", f.closeAfterSeconds, 0.0, 600.0, true);
        read.Number(o, path, "earlyClose", f.earlyClose, 0.0, 1.0);
        if (format == AdFormat::AppOpen) {
            read.Bool(o, path, "enabled", settings.appOpenEnabled);
            read.Tiers(o, path, settings.appOpenTiers);
        }
    }
    // Must follow the loop, or the copy would miss what the banner's section changed. A
    // "mediumRectangle" key is not in the known list above and is reported as unknown.
    settings.of(AdFormat::MediumRectangle) = settings.of(AdFormat::Banner);
    return settings;
}

} // namespace engine
