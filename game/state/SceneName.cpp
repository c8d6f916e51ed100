#include "game/state/SceneName.h"

std::optional<std::string_view> SceneName::ForMap(int mapId) {
    if (mapId < 0 || mapId >= MAP_COUNT) {
        return std::nullopt;
    }
    return BUILD_LIST[static_cast<std::size_t>(BuildPositionOfMap(mapId))];
}
