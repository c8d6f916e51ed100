#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/services/RealTimeTimer.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "support/UITestWorld.h"

// A UI world with the services' real-time timer and a simulated ad network built from options the
// test sets first. Every notification of every format is recorded as "<format> <what>[ <code>]",
// and every "ad" trace event is kept.
class AdNetworkWorld : public UITestWorld {
public:
    AdNetworkWorld() {
        engine.AddSystem(timer);
        engine::Trace::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "ad") {
                trace.push_back(e);
            }
        });
    }
    ~AdNetworkWorld() {
        network.reset();
        engine::Trace::SetObserver(nullptr);
        engine.RemoveSystem(timer);
    }

    // Builds the network; with `initialize`, runs frames until it is initialised.
    engine::SimulatedAdNetwork& Make(bool initialize = true) {
        network = std::make_unique<engine::SimulatedAdNetwork>(engine, timer, options);
        for (int i = 0; i < engine::AD_FORMAT_COUNT; ++i) {
            Record(static_cast<engine::AdFormat>(i));
        }
        if (initialize) {
            network->SetSdkKey(SDK_KEY);
            network->Initialize(nullptr);
            while (!network->initialized()) {
                Frame();
            }
        }
        return *network;
    }

    // Frames until `seconds` of real time have passed.
    void Seconds(double seconds) { Step(static_cast<float>(seconds)); }

    static constexpr const char* SDK_KEY = "key-0123456789abcdefghijklmnopqrstuvwxyz";

    engine::RealTimeTimer timer;
    engine::SimulatedAdNetwork::Options options;
    std::unique_ptr<engine::SimulatedAdNetwork> network;
    std::vector<std::string> seen;
    std::vector<nlohmann::json> trace;

private:
    void Record(engine::AdFormat format) {
        const std::string name(engine::AdFormatName(format));
        auto& n = network->notifications(format);
        auto code = [](const engine::AdError& e) { return std::string(engine::AdErrorCodeName(e.code)); };
        n.loaded.Subscribe([this, name] { seen.push_back(name + " loaded"); });
        n.loadFailed.Subscribe(
            [this, name, code](const engine::AdError& e) { seen.push_back(name + " loadFailed " + code(e)); });
        n.displayed.Subscribe([this, name] { seen.push_back(name + " displayed"); });
        n.displayFailed.Subscribe(
            [this, name, code](const engine::AdError& e) { seen.push_back(name + " displayFailed " + code(e)); });
        n.hidden.Subscribe([this, name] { seen.push_back(name + " hidden"); });
        n.rewardReceived.Subscribe([this, name](const engine::AdReward&) { seen.push_back(name + " reward"); });
    }
};
