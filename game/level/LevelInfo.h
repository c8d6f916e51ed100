#pragma once

#include <memory>

#include "game/level/LevelData.h"
#include "game/state/FastSingleton.h"

// The loaded level's data, for the game objects that place things at its markers.
class LevelInfo : public FastSingleton<LevelInfo> {
public:
    std::shared_ptr<const LevelData> data;
};
