#pragma once

#include <array>
#include <optional>
#include <string_view>

// The scene names and the map table. The build list holds the menu first and the three levels
// after it in map-id order, so a level's build position is its map id + 1.
struct SceneName {
    static constexpr std::string_view SCENE_MENU = "MainMenu";
    static constexpr std::string_view SCENE_NEXTBOT_SCHOOL = "Map3";
    static constexpr std::string_view SCENE_BACKDOOR = "BackDoor";
    static constexpr std::string_view SCENE_SCHOOL = "OldSchool";

    // Scene names by build position.
    static constexpr std::array<std::string_view, 4> BUILD_LIST = {SCENE_MENU, SCENE_NEXTBOT_SCHOOL, SCENE_BACKDOOR,
                                                                   SCENE_SCHOOL};
    static constexpr int MAP_COUNT = 3;

    // The level scene of a map id (0, 1 or 2); none for any other id.
    static std::optional<std::string_view> ForMap(int mapId);
    static constexpr int BuildPositionOfMap(int mapId) { return mapId + 1; }
    // The map id of a level scene; none for the menu and unknown names.
    static std::optional<int> MapOf(std::string_view sceneName);
    // True for the three level scenes.
    static bool IsLevel(std::string_view name);
};
