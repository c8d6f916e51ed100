#pragma once

#include "engine/core/SceneObject.h"

struct LevelData;
class TuningAssets;

// Builds the level's player: character mover and knock-back, the first-person rig (camera pivot,
// camera rig with its animator, camera with the run zoom and bob, torch), the third-person and
// top-down cameras, one character model per roster entry, the four audio emitters, and the HUD
// with the joystick, the look area, the "Jump" button, the run toggle and the look-sensitivity
// slider. Call inside an ObjectBatch (a scene build is one).
class PlayerTemplate {
public:
    static engine::SceneObject& Spawn(const LevelData& level, TuningAssets* assets);
};
