#pragma once

#include "game/state/PlayerConfig.h"

#include <vector>

// The character roster; the index is the charId. Records belong to TuningAssets.
struct ListPlayerSO {
    std::vector<PlayerConfig*> listPlayers;
};
