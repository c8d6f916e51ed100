#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "game/allies/AllyController.h"
#include "game/allies/AllyManager.h"
#include "game/scenes/GameScenes.h"
#include "support/BotWorld.h"

// The two-room level of BotWorld with the allies' HUD and manager added as a round adds them, the
// given number of allies spawned at its first frame, and the trace's events kept.
class AllyWorld {
public:
    explicit AllyWorld(int numAlly, float spawmRadius = 3.0f, float posY = 0.0f) {
        engine::Trace::SetObserver([this](const nlohmann::json& e) { events.push_back(e); });
        if (!w.error.empty()) {
            return;
        }
        AllyConfig& config = w.tuning->allyConfig();
        config.numAlly = numAlly;
        config.spawmRadius = spawmRadius;
        config.posY = posY;
        {
            engine::ObjectBatch batch;
            AddAllies(*w.level.data, w.tuning.get());
        }
        w.Frames(1);
        manager = AllyManager::instance.get();
    }
    ~AllyWorld() { engine::Trace::SetObserver(nullptr); }

    AllyController& Ally(std::size_t i) const { return *manager->allies().at(i).get(); }
    int Alive() const { return w.tuning->allyAliveCell.value; }
    int Dead() const { return w.tuning->allyDeadCell.value; }
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : events) {
            if (e["type"] == type) {
                found.push_back(e);
            }
        }
        return found;
    }

    BotWorld w;
    AllyManager* manager = nullptr;
    std::vector<nlohmann::json> events;
};
