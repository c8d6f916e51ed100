/*
 * Checks the table of event names against itself: each entry's text must equal its key, except for
 * four keys that carry another text. The loop looks each key up in the small rename table and
 * takes the expected text from there or from the key itself, and the fixed indexes afterwards pin
 * the declaration order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/services/ConstString.h"

using DefaultNamespace::ConstString;

TEST(ConstString, EveryEventNameIsItsOwnNameExceptTheFourRenamedOnes) {
    const std::map<std::string_view, std::string_view> renamed = {
        {"first_click_play_map_nextbot_school", "first_play_map_nextbot_school"},
        {"first_click_play_map_backdoor", "first_play_map_backdoor"},
        {"first_click_play_map_monster_school", "first_play_map_monster_school"},
        {"gamescene_loaded", "home_screen_appear"},
    };
    const auto& all = ConstString::All();
    // Stops the test on a wrong size, since all[111] below would read past the end of a shorter
    // table.
    ASSERT_EQ(all.size(), 112u);
    std::set<std::string_view> names;
    int renamedSeen = 0;
    for (const auto& [name, value] : all) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(names.insert(name).second) << "declared twice";
        if (auto found = renamed.find(name); found != renamed.end()) {
            EXPECT_EQ(value, found->second);
            // Counting the hits catches a rename whose key has gone from the table, which the
            // lookup alone would pass over.
            ++renamedSeen;
        } else {
            EXPECT_EQ(value, name);
        }
    }
    EXPECT_EQ(renamedSeen, 4);
    // The two groups in declaration order: 64 names the menu picks by index, then 48 others.
    EXPECT_EQ(all[0].first, "first_button_info_click");
    EXPECT_EQ(all[63].first, "game_over_appear");
    EXPECT_EQ(all[64].first, "first_click_play_map_nextbot_school");
    EXPECT_EQ(all[111].first, "rating_close_without_rating");
    EXPECT_EQ(ConstString::gamescene_loaded, ConstString::home_screen_appear);
    EXPECT_EQ(ConstString::show_inter_ads_, "show_inter_ads_");
}
