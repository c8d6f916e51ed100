#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/services/AdSimulationSettings.h"
#include "engine/services/DependencyCheck.h"

namespace engine {

// What the remote-configuration stand-in does with a fetch.
enum class RemoteConfigOutcome {
    Success,   // serves the document's values
    Invalid,   // fails, reason invalid
    Throttled, // fails, reason throttled (until throttleSeconds after the fetch)
    Error,     // fails, reason error
    Pending,   // completes, but the last fetch stays pending
    Never,     // never completes
    Throws,    // completes, then reading the service fails
};

// The settings of one deployment of the app (config/deployment.json; see config/README.md).
// The SDK key and the ad unit ids are secrets of the deployment: never log, trace or send them.
struct DeploymentSettings {
    // The fallback remote-configuration document (http(s):// or file:// URL).
    std::string cloudStorageRemoteConfigUrl;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    std::string sdkKey;

    struct AdUnits {
        std::string interstitial;
        std::string rewarded;
        std::string banner;
        std::string mediumRectangle;
        // The app-open units are tried in turn: appOpen first, then the two others. An empty later
        // unit asks appOpen's again.
        std::string appOpen;
        std::string appOpenTier2;
        std::string appOpenTier3;

        // The three app-open units in the order they are tried, an empty later one as appOpen.
        std::array<std::string, 3> AppOpenTiers() const {
            return {appOpen, appOpenTier2.empty() ? appOpen : appOpenTier2,
                    appOpenTier3.empty() ? appOpen : appOpenTier3};
        }
    } adUnits;
    bool noAds = false;

    struct DependencyCheckSimulation {
        DependencyStatus status = DependencyStatus::Available;
        double delaySeconds = 0.0; // real time, >= 0
    } dependencyCheck;

    struct RemoteConfigSimulation {
        // The document the stand-in serves (http(s):// or file:// URL); empty serves no values.
        std::string document;
        double delaySeconds = 0.0; // real time from the fetch to its completion, >= 0
        RemoteConfigOutcome outcome = RemoteConfigOutcome::Success;
        double throttleSeconds = 60.0; // > 0
    } remoteConfig;

    // The simulated ad network ("simulation" → "ads"). Its "noAds" also sets noAds above.
    AdSimulationSettings ads;

    // The whole "simulation" object as read, for stand-ins that read their own part of it.
    nlohmann::json simulation = nlohmann::json::object();

    // Reads a deployment file strictly: every key known, of its kind and in its range; missing keys
    // keep the defaults above. None, with `error` set to one line naming the file and the key, when
    // the file cannot be used. Values never appear in the message (some are secrets).
    static std::optional<DeploymentSettings> Load(const std::filesystem::path& file, std::string& error);
    // The same for a parsed document; relative paths are taken from `baseDir`.
    static std::optional<DeploymentSettings> FromJson(const nlohmann::json& document,
                                                      const std::filesystem::path& baseDir, std::string& error);
    // A URL as given ("http://...", "file://..."), or a file path (relative to `baseDir`) made into a
    // file:// URL. Empty stays empty.
    static std::string ToUrl(const std::string& urlOrPath, const std::filesystem::path& baseDir);
};

// "success", "invalid", "throttled", "error", "pending", "never", "throws".
std::string_view RemoteConfigOutcomeName(RemoteConfigOutcome outcome);
std::optional<RemoteConfigOutcome> ParseRemoteConfigOutcome(std::string_view name);

} // namespace engine
