/*
 * Pins the mapping from map id to level name and back, with ids outside 0 to 2 giving no name.
 */
#include "game/state/SceneName.h"

#include <gtest/gtest.h>

TEST(SceneName, MapIdsNameTheLevelsAtBuildPositionMapIdPlusOne) {
    EXPECT_EQ(SceneName::ForMap(0), "Map3");
    EXPECT_EQ(SceneName::ForMap(1), "BackDoor");
    EXPECT_EQ(SceneName::ForMap(2), "OldSchool");
    EXPECT_FALSE(SceneName::ForMap(-1).has_value());
    EXPECT_FALSE(SceneName::ForMap(3).has_value());
    for (int map = 0; map < SceneName::MAP_COUNT; ++map) {
        // Entry 0 is the menu, so levels start one later: map 0 is BUILD_LIST[1], "Map3".
        EXPECT_EQ(SceneName::BUILD_LIST[SceneName::BuildPositionOfMap(map)], SceneName::ForMap(map));
    }
    EXPECT_EQ(SceneName::BUILD_LIST[0], "MainMenu");
}

TEST(SceneName, EachLevelSceneGivesBackItsMapIdAndNoOtherNameHasOne) {
    for (int map = 0; map < SceneName::MAP_COUNT; ++map) {
        EXPECT_EQ(SceneName::MapOf(*SceneName::ForMap(map)), map);
    }
    // A change of case or a trailing space is enough to lose the id.
    for (const char* other : {"MainMenu", "map3", "", "Map3 "}) {
        EXPECT_FALSE(SceneName::MapOf(other).has_value()) << other;
    }
}
