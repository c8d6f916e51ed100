/*
 * Answers each dependency check with the configured status through a real-time timer, and keeps
 * the timer ids so that its destructor can cancel them. The callback captures `done` and the
 * status, not the object.
 */
#include "engine/services/DependencyCheckStandIn.h"

namespace engine {

DependencyCheckStandIn::DependencyCheckStandIn(RealTimeTimer& timer,
                                               DeploymentSettings::DependencyCheckSimulation simulation)
    : _timer(timer), _simulation(simulation) {}

DependencyCheckStandIn::~DependencyCheckStandIn() {
    for (RealTimeTimer::Id id : _scheduled) {
        _timer.Cancel(id);
    }
}

void DependencyCheckStandIn::CheckAndFix(Done done) {
    const DependencyStatus status = _simulation.status;
    _scheduled.push_back(_timer.After(_simulation.delaySeconds, [done = std::move(done), status] { done(status); }));
}

} // namespace engine
