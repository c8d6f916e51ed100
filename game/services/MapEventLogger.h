#pragma once

#include "engine/core/Component.h"

// In every level scene: reports, before the first frame, that a level has loaded and which map
// (by GameData::mapId).
class MapEventLogger : public engine::Component {
public:
    void Start() override;
};
