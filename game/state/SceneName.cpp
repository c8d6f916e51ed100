/*
 * Both reverse lookups run the ids 0 to 2 through ForMap and compare names, so the menu matches
 * none.
 */
#include "game/state/SceneName.h"

std::optional<std::string_view> SceneName::ForMap(int mapId) {
    if (mapId < 0 || mapId >= MAP_COUNT) {
        return std::nullopt;
    }
    // Map 2 gives position 3, SCENE_SCHOOL; ids are checked above, so the index stays inside the
    // list.
    return BUILD_LIST[static_cast<std::size_t>(BuildPositionOfMap(mapId))];
}

std::optional<int> SceneName::MapOf(std::string_view sceneName) {
    for (int map = 0; map < MAP_COUNT; ++map) {
        if (ForMap(map) == sceneName) {
            return map;
        }
    }
    return std::nullopt;
}

bool SceneName::IsLevel(std::string_view name) {
    for (int map = 0; map < MAP_COUNT; ++map) {
        if (ForMap(map) == name) {
            return true;
        }
    }
    return false;
}
