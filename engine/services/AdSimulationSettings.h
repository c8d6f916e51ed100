#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace engine {

// How the simulated ad network behaves for one format.
struct AdFormatSimulation {
    // Chance that a load finds an ad. [Limits: 0 <= fill <= 1]
    double fill = 1.0;
    // Real seconds from a load to its answer, filled or not. [Limits: 0 <= loadSeconds <= 600]
    double loadSeconds = 1.0;
    // The codes failed loads report, in order, starting over after the last. Never empty.
    std::vector<AdErrorCode> failureCodes{AdErrorCode::NoFill};
    // Chance that a show of a loaded ad fails to display. [Limits: 0 <= displayFailure <= 1]
    double displayFailure = 0.0;
    // Real seconds an ad runs before its close button (interstitial, app-open) or its reward
    // (rewarded) comes; self-closing runs close it then. [Limits: 0 < closeAfterSeconds <= 600]
    double closeAfterSeconds = 5.0;
    // Chance that the scripted player of a self-closing run closes the ad before its countdown ends
    // (a rewarded ad then pays nothing). [Limits: 0 <= earlyClose <= 1]
    double earlyClose = 0.0;
};

// The "simulation" → "ads" section of the deployment settings (see config/README.md).
struct AdSimulationSettings {
    // The run plays as a deployment without ads.
    bool noAds = false;
    // Real seconds the initialisation takes. [Limits: 0 <= initializeSeconds <= 600]
    double initializeSeconds = 0.2;
    // Per format, by the enum's order. The medium rectangle has no keys of its own: it behaves as
    // the banner.
    std::array<AdFormatSimulation, AD_FORMAT_COUNT> formats;
    // False: every app-open load fails (NoFill).
    bool appOpenEnabled = true;
    // The outcome of each app-open unit in the order of the deployment's units: true fills, false
    // fails. A unit past the list (or none) draws from the app-open fill. At most 3.
    std::vector<bool> appOpenTiers;

    AdFormatSimulation& of(AdFormat format) { return formats[static_cast<std::size_t>(format)]; }
    const AdFormatSimulation& of(AdFormat format) const { return formats[static_cast<std::size_t>(format)]; }
};

// Reads the "ads" object. Missing keys keep their defaults; a key of the wrong type or out of its
// range keeps its default and adds a line to `problems` naming the key. Unknown failure-code names
// are skipped the same way; a list left with no known code keeps the default.
AdSimulationSettings ReadAdSimulationSettings(const nlohmann::json& ads, std::vector<std::string>& problems);

} // namespace engine
