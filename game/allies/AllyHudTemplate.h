#pragma once

#include "engine/core/SceneObject.h"

class TuningAssets;

// Builds the allies' HUD: a canvas above the player's and the round's HUD (below the panels) that
// holds the markers (AllyIndicatorManager), the alive and dead counters beside the score and the
// last-man-standing announcement (AllyIndicatorUI). Call inside an ObjectBatch, before the
// AllyManager starts.
class AllyHudTemplate {
public:
    static constexpr int SORTING_ORDER = 2;

    static engine::SceneObject& Spawn(TuningAssets* assets);
    // One marker under `parent`, with the tuning's sizes and opacities (the defaults without one).
    static engine::SceneObject& SpawnMarker(engine::Transform& parent, const TuningAssets* assets);
};
