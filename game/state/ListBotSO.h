#pragma once

#include "game/state/BotConfig.h"

#include <vector>

// The nextbot roster; the index is the botId. Records belong to TuningAssets.
struct ListBotSO {
    std::vector<BotConfig*> listBots;
};
