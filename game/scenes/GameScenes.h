#pragma once

#include <vector>

#include "engine/core/Scene.h"

class TuningAssets;

// The game's build list: the menu scene, then the three levels in map-id order.
std::vector<engine::SceneManager::Entry> GameBuildList();

// The game manager every scene carries, wired to the tuning records.
void AddGlobalGameManager(TuningAssets* assets);

// The interception clock and the nextbot registry, right after the level is built: before the
// player and before any nextbot, which registers there.
void AddNextBotManagers();

// Whether level scenes also carry the two debug components that only write to the log (the time
// scale every frame, a test button's presses). Off unless asked for: a line a frame floods a trace.
bool& DebugLogTools();
