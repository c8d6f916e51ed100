#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/services/RemoteConfigStandIn.h"
#include "engine/services/Services.h"

namespace engine {

// The desktop's services: HTTP on libcurl and the stand-ins driven by the deployment's simulation
// settings; analytics go to analytics.jsonl in the data folder; ads come from the simulated ad
// network, whose placeholders draw in the window.
class DesktopServices {
public:
    struct Options {
        std::filesystem::path dataDir;
        bool batchMode = false;
        // The wall clock of the remote configuration (fetch times); null: the system's.
        RemoteConfigStandIn::Clock clock;
        // The ad network's chances repeat for a seed.
        std::uint64_t adSeed = 1;
        // Full-screen ads close themselves when their countdown ends (headless runs).
        bool autoCloseAds = false;
    };

    // Installs the bundle as the current one; it must go before `engine`.
    static std::unique_ptr<Services> Create(Engine& engine, DeploymentSettings deployment, const Options& options);
};

} // namespace engine
