#pragma once

#include <memory>

#include "engine/services/DependencyCheck.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/RealTimeTimer.h"

namespace engine {

// The desktop's dependency check: answers the deployment's simulated status after its delay in
// real seconds (at the next frame at the earliest).
class DependencyCheckStandIn : public DependencyCheck {
public:
    // `timer` must outlive the stand-in.
    DependencyCheckStandIn(RealTimeTimer& timer, DeploymentSettings::DependencyCheckSimulation simulation);
    ~DependencyCheckStandIn() override;

    void CheckAndFix(Done done) override;

private:
    RealTimeTimer& _timer;
    DeploymentSettings::DependencyCheckSimulation _simulation;
    std::vector<RealTimeTimer::Id> _scheduled;
};

} // namespace engine
