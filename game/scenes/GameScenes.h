#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

class TuningAssets;
struct LevelData;

// The game's build list: the menu scene, then the three levels in map-id order.
std::vector<engine::SceneManager::Entry> GameBuildList();

// Runs a level scene's `build`. Whatever it throws is kept as the level's error (LevelLibrary) and
// passed on, so the engine fails the load and nothing of the scene stays.
void BuildLevelScene(const std::string& name, const std::function<void()>& build);

// The game manager every scene carries, wired to the tuning records.
void AddGlobalGameManager(TuningAssets* assets);

// The sound pool player and the named-effect manager on one object. Every scene carries them; the
// first pair lives for the whole run and later copies remove themselves.
void AddSoundManager();

// A level round's parts, in the order they start: the player, whose first start step fixes the
// round's difficulty, then the round UI and its clock (which read it), the interception clock and
// the spawner, which read its record. Starts
// run in creation order; the level (built before) holds nothing that reads the record.
void AddRound(const LevelData& level, TuningAssets* assets);

// The allies' HUD and their manager at the level's marker, with the tuning's ally values (part of
// AddRound, after the player).
void AddAllies(const LevelData& level, TuningAssets* assets);

// The nextbot registry, right after the level is built: before the player and before any
// nextbot, which registers there.
void AddNextBotManagers();

// Whether level scenes also carry the two debug components that only write to the log (the time
// scale every frame, a test button's presses). Off unless asked for: a line a frame floods a trace.
bool& DebugLogTools();
