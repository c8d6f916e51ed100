/*
 * Turns two macro lists of event names into compile-time string constants and a table of them, so
 * that an entry is written once and both uses follow. Each list takes two macros: X for a constant
 * whose text is its identifier, X_AS for one with a separate text. The class passes in macros that
 * declare members, while All() passes in macros that build pairs of name and text. The lists stay
 * defined after this header because All() expands them in its own source file; the declaring
 * helpers are removed right after use.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

// The analytics event names, one constant each. Every constant's value is its own name except
// four: the three click-play-map firsts are sent as "first_play_map_...", and gamescene_loaded is
// sent as "home_screen_appear".
//
// The two lists below declare them in their order: 64 names first, then 48 more. All() walks both,
// so a test or a tool sees exactly what is declared.
#define CONST_STRING_FIELDS(X, X_AS)                                                                                   \
    X(first_button_info_click)                                                                                         \
    X(first_button_survival_click)                                                                                     \
    X(first_button_coin_click)                                                                                         \
    X(first_setting_click)                                                                                             \
    X(first_view_map_nextbot_school)                                                                                   \
    X(first_view_map_backroom)                                                                                         \
    X(first_view_map_monster_school)                                                                                   \
    X(first_choose_zarvik)                                                                                             \
    X(first_choose_brumald)                                                                                            \
    X(first_choose_meo)                                                                                                \
    X(first_choose_plonder)                                                                                            \
    X(first_choose_nerd_emoji)                                                                                         \
    X(first_choose_vessary)                                                                                            \
    X(first_choose_sponge)                                                                                             \
    X(first_choose_dribbon)                                                                                            \
    X(first_choose_random)                                                                                             \
    X(first_select_char_axeman)                                                                                        \
    X(first_select_char_spider)                                                                                        \
    X(first_select_char_zombie)                                                                                        \
    X(first_select_char_sizzler)                                                                                       \
    X(first_select_char_brask_bomb)                                                                                    \
    X(first_select_char_prismo)                                                                                        \
    X(first_select_char_clasper)                                                                                       \
    X(first_select_map)                                                                                                \
    X(first_select_char)                                                                                               \
    X(first_select_bot)                                                                                                \
    X(first_select_stage)                                                                                              \
    X(view_map_nextbot_school)                                                                                         \
    X(view_map_backroom)                                                                                               \
    X(view_map_monster_school)                                                                                         \
    X(choose_zarvik)                                                                                                   \
    X(choose_brumald)                                                                                                  \
    X(choose_nerd_emoji)                                                                                               \
    X(choose_meo)                                                                                                      \
    X(choose_plonder)                                                                                                  \
    X(choose_vessary)                                                                                                  \
    X(choose_sponge)                                                                                                   \
    X(choose_dribbon)                                                                                                  \
    X(choose_random)                                                                                                   \
    X(select_char_axeman)                                                                                              \
    X(select_char_spider)                                                                                              \
    X(select_char_zombie)                                                                                              \
    X(select_char_sizzler)                                                                                             \
    X(select_char_brask_bomb)                                                                                          \
    X(select_char_prismo)                                                                                              \
    X(select_char_clasper)                                                                                             \
    X(click_play_map_nextbot_school)                                                                                   \
    X(map_nextbot_school_loaded)                                                                                       \
    X(click_play_map_backdoor)                                                                                         \
    X(map_backdoor_loaded)                                                                                             \
    X(click_play_map_monster_school)                                                                                   \
    X(map_monster_school_loaded)                                                                                       \
    X(log_score)                                                                                                       \
    X(score_range_1)                                                                                                   \
    X(score_range_2)                                                                                                   \
    X(score_range_3)                                                                                                   \
    X(score_range_4)                                                                                                   \
    X(score_range_5)                                                                                                   \
    X(score_range_6)                                                                                                   \
    X(win_coin_mode)                                                                                                   \
    X(game_mode_coin)                                                                                                  \
    X(game_mode_survival)                                                                                              \
    X(revival_panel_appear)                                                                                            \
    X(game_over_appear)

// X_AS separates the identifier used in code from the text that is sent:
// first_click_play_map_backdoor holds "first_play_map_backdoor". Since gamescene_loaded shares its
// text with home_screen_appear, the 112 constants carry 111 different texts, and a search of All()
// by that text meets home_screen_appear first. show_inter_ads_ is a prefix that the placement
// completes: "InGame" gives "show_inter_ads_InGame". Every line of the list but the last must end
// in its backslash, so appending an entry means adding one to the former last line. A line comment
// inside would swallow the remaining entries, because lines are joined before comments are
// removed.
#define CONST_STRING_CONSTANTS(X, X_AS)                                                                                \
    X_AS(first_click_play_map_nextbot_school, "first_play_map_nextbot_school")                                         \
    X(first_map_nextbot_school_loaded)                                                                                 \
    X_AS(first_click_play_map_backdoor, "first_play_map_backdoor")                                                     \
    X(first_map_backdoor_loaded)                                                                                       \
    X_AS(first_click_play_map_monster_school, "first_play_map_monster_school")                                         \
    X(first_map_monster_school_loaded)                                                                                 \
    X(first_round_play_map_nextbot_school)                                                                             \
    X(first_round_play_map_backdoor)                                                                                   \
    X(first_round_play_map_monster_school)                                                                             \
    X(first_round_play_mode_coin)                                                                                      \
    X(first_round_play_mode_survival)                                                                                  \
    X(first_use_speed_ads)                                                                                             \
    X(first_use_health_ads)                                                                                            \
    X(first_use_revival)                                                                                               \
    X(first_flow_init_remote_config)                                                                                   \
    X(first_flow_remote_fetch_complete)                                                                                \
    X(first_flow_remote_loaded_success)                                                                                \
    X(first_flow_remote_loaded_failed)                                                                                 \
    X(first_flow_home_appear)                                                                                          \
    X(first_click_play)                                                                                                \
    X(first_gamescene_loaded)                                                                                          \
    X(first_close_tutorial)                                                                                            \
    X(first_use_speed)                                                                                                 \
    X(first_use_health)                                                                                                \
    X(first_revival_panel_appear)                                                                                      \
    X(first_game_over_appear)                                                                                          \
    X(use_speed_ads)                                                                                                   \
    X(use_health_ads)                                                                                                  \
    X(use_revival_ads)                                                                                                 \
    X(show_inter_ads_)                                                                                                 \
    X(init_remote_config)                                                                                              \
    X(remote_fetch_timeout)                                                                                            \
    X(loading_remote_success)                                                                                          \
    X(loading_remote_failed)                                                                                           \
    X(exception_when_fetch_remote)                                                                                     \
    X(load_remote_from_cloud_storage)                                                                                  \
    X(load_remote_from_cloud_storage_failed)                                                                           \
    X(load_remote_from_cloud_storage_success)                                                                          \
    X(home_screen_appear)                                                                                              \
    X(click_play)                                                                                                      \
    X_AS(gamescene_loaded, "home_screen_appear")                                                                       \
    X(rating_popup_open)                                                                                               \
    X(rating_1_star)                                                                                                   \
    X(rating_2_star)                                                                                                   \
    X(rating_3_star)                                                                                                   \
    X(rating_4_star)                                                                                                   \
    X(rating_5_star)                                                                                                   \
    X(rating_close_without_rating)

namespace DefaultNamespace {

// COUNT has to be kept in step with the lists by hand: 64 + 48 = 112. It sizes the array in All(),
// where 113 entries for 112 places do not compile, but 111 entries do and leave a last pair of two
// empty views. Removing a name therefore needs COUNT lowered in the same change. Both lists
// declare members of this one class, so a name repeated within a list or across the two is a
// compile error, whereas a repeated text is accepted. Code that still uses a removed constant
// stops compiling as well.
class ConstString {
public:
    // The members are all static, so a constant is read as ConstString::click_play and no object
    // is needed; the deleted constructor turns an attempt to make one into a compile error.
    // Because the constants are constexpr, they can be used in constant expressions and in the
    // initializers of other static objects, whatever order the source files are initialized in.
    // All() is an ordinary function and cannot be called in a constant expression. It returns a
    // reference to a const table with static storage, so callers may keep the reference but cannot
    // change the entries.
    ConstString() = delete;

// The # operator makes a literal of the identifier exactly as it is spelled, so click_play holds
// "click_play". Renaming a constant listed with X therefore renames the event that is sent; to
// keep the old text, list the new name with X_AS and the old text. A static constexpr member is
// implicitly inline, so it needs no definition in a source file even though many files may include
// this header. The view points at a string literal, which lasts for the whole run, so it can be
// stored without copying the characters. The semicolon belongs here because the lists put nothing
// between their entries.
#define CONST_STRING_DECLARE(name) static constexpr std::string_view name = #name;
// The text comes from the second argument alone: gamescene_loaded becomes a constant holding
// "home_screen_appear". Renaming such a constant leaves the sent event as it was and changes just
// the name half of its pair in All(). The value must be a constant expression that converts to a
// string_view, normally a quoted literal. Without the quotes it would be read as an identifier,
// which compiles only if it names something already declared, such as a constant higher up in the
// lists. Both lists receive this macro, so an X_AS entry may be added to the first one too,
// although it has none now.
#define CONST_STRING_DECLARE_AS(name, value) static constexpr std::string_view name = value;
    // The helper macros must still be defined at both expansions, which is why they are removed
    // only after the second. All() expands the lists in this same order, so positions 0 to 63 come
    // from the first list and 64 to 111 from the second: position 63 is game_over_appear, 64 is
    // first_click_play_map_nextbot_school, and 104 is gamescene_loaded. An entry added to the
    // first list moves every entry of the second up by one, so code that reads the table should
    // look for a name and not rely on a fixed position. The order has no effect on code that uses
    // the constants directly.
    CONST_STRING_FIELDS(CONST_STRING_DECLARE, CONST_STRING_DECLARE_AS)
    CONST_STRING_CONSTANTS(CONST_STRING_DECLARE, CONST_STRING_DECLARE_AS)
#undef CONST_STRING_DECLARE
#undef CONST_STRING_DECLARE_AS

    static constexpr std::size_t COUNT = 112;

    // (constant name, value) of every constant, in declaration order.
    static const std::array<std::pair<std::string_view, std::string_view>, COUNT>& All();
};

} // namespace DefaultNamespace
