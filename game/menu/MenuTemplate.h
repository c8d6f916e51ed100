#pragma once

#include "engine/core/SceneObject.h"

class TuningAssets;

// Builds the menu scene's UI: one canvas holding the mode panel, the character screen, the stage
// set-up panel (map carousel and nextbot grid), the map list, the nextbot list and the difficulty
// panel of the second chain, the settings panel on top, and the UIFlowManager that opens them.
// Every panel starts closed; the flow manager opens the mode panel when it starts. Laid out in
// fractions of the screen with fonts that follow its height. Call inside an ObjectBatch.
class MenuTemplate {
public:
    // The pictures of the maps in map-id order, and their names as the menu shows them.
    static constexpr const char* MAP_SPRITES[] = {"map_0", "map_1", "map_2"};
    static constexpr const char* MAP_NAMES[] = {"NEXTBOT SCHOOL", "BACKROOMS", "MONSTER SCHOOL"};

    static engine::SceneObject& Spawn(const TuningAssets* assets);
};
