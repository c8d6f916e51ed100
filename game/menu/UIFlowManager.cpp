/*
 * Drives the menu from the choice of mode to the loading of a level, through one stack of panels
 * and the selections kept in GameData. Opening a panel leaves those beneath it active, and Back
 * undoes the latest opening. Play reads the shared selections, settles a random or unknown map on
 * one that has a level, and only then reports the map and loads its scene. The analytics events
 * run alongside and never decide which panel or level comes next.
 */
#include "game/menu/UIFlowManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/store/SettingsStore.h"
#include "game/services/CoreAnalytic.h"
#include "game/state/GameData.h"
#include "game/state/SceneName.h"

using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

namespace {

// A bot id is an index into the table below, so the order of its rows matters: id 2 is the third
// row and sends "first_choose_brumald" and "choose_brumald".
struct BotEvents {
    const char* first;
    const char* every;
};

// By nextbot id; the random monster (-1) apart.
constexpr BotEvents BOT_EVENTS[] = {
    {"first_choose_meo", "choose_meo"},         {"first_choose_zarvik", "choose_zarvik"},
    {"first_choose_brumald", "choose_brumald"}, {"first_choose_nerd_emoji", "choose_nerd_emoji"},
    {"first_choose_plonder", "choose_plonder"}, {"first_choose_vessary", "choose_vessary"},
    {"first_choose_sponge", "choose_sponge"},   {"first_choose_dribbon", "choose_dribbon"},
};
constexpr BotEvents RANDOM_BOT_EVENTS{"first_choose_random", "choose_random"};

const char* ModeName(GameMode mode) {
    return mode == GameMode::COIN ? "COIN" : "SURVIVAL";
}

} // namespace

void UIFlowManager::Start() {
    if (engine::SceneObject* mode = selectGameModePanel.get()) {
        // Pushed before any other panel so that it lies at the bottom, the one entry Back leaves
        // in place.
        stackPanel.push_back(selectGameModePanel);
        mode->SetActive(true);
        TracePanel(*mode, true);
    }
    CoreAnalytic::LogEvent(true, "first_flow_home_appear");
    CoreAnalytic::LogEvent(false, "home_screen_appear");
}

void UIFlowManager::TracePanel(const engine::SceneObject& panel, bool open) {
    engine::Trace::Event("menu_panel", {{"name", panel.name}, {"open", open}});
}

void UIFlowManager::Open(const engine::Ref<engine::SceneObject>& panel) {
    engine::SceneObject* o = panel.get();
    if (!o) {
        return;
    }
    o->SetActive(true);
    // Searches the whole stack and compares the objects themselves, so a panel reopened from lower
    // down keeps its place and its opening is not traced twice.
    const bool stacked = std::any_of(stackPanel.begin(), stackPanel.end(),
                                     [o](const engine::Ref<engine::SceneObject>& p) { return p.get() == o; });
    if (stacked) {
        return;
    }
    stackPanel.push_back(panel);
    TracePanel(*o, true);
}

engine::SceneObject* UIFlowManager::TopPanel() const {
    return stackPanel.empty() ? nullptr : stackPanel.back().get();
}

void UIFlowManager::Setting() {
    CoreAnalytic::LogEvent(true, "first_setting_click");
    Open(settingPanel);
}

void UIFlowManager::SelectMap() {
    Open(selectMapBotPanel);
    CoreAnalytic::LogEvent(true, "first_select_map");
}

void UIFlowManager::SelectChar() {
    Open(selectCharPanel);
    CoreAnalytic::LogEvent(true, "first_select_char");
}

void UIFlowManager::SelectStage() {
    Open(stageSetupPanel);
    CoreAnalytic::LogEvent(true, "first_select_stage");
}

void UIFlowManager::SelectBot() {
    Open(selectBotPanel);
    CoreAnalytic::LogEvent(true, "first_select_bot");
}

void UIFlowManager::SelectDifficult() {
    Open(selectDifficultPanel);
}

void UIFlowManager::Back() {
    // With the mode, map and character panels open, two calls close character and then map; a
    // third finds one entry left and returns.
    if (stackPanel.size() <= 1) {
        return;
    }
    // Copied before the pop, which destroys the element that back() refers to.
    engine::Ref<engine::SceneObject> top = stackPanel.back();
    stackPanel.pop_back();
    if (engine::SceneObject* o = top.get()) {
        o->SetActive(false);
        TracePanel(*o, false);
    }
}

void UIFlowManager::Play() {
    engine::Log::Info(std::string("Mode: ") + ModeName(GameData::GameMode));
    engine::Log::Info("Map: " + std::to_string(GameData::mapId));
    engine::Log::Info("Bot: " + std::to_string(GameData::botId));
    engine::Log::Info("Char: " + std::to_string(GameData::charId));
    LogSelectBotEvent(GameData::botId);
    // An id of -1 asks for a random map. The draw gives 0 or 1 and overwrites the shared id, so
    // the check, the map events and the load below all use the same level.
    if (GameData::mapId == -1) {
        // Map 2 is never drawn.
        GameData::mapId = engine::Random::Range(0, 2);
    }
    // The load below dereferences the scene name without a check, so the id has to name a level
    // from here on; the fallback relies on map 0 having one.
    if (!SceneName::ForMap(GameData::mapId)) {
        engine::Log::Warning("Play: no level for map " + std::to_string(GameData::mapId) + "; playing map 0");
        GameData::mapId = 0;
    }
    LogFirstRoundPlayInfo(GameData::mapId);
    LogMapPlayInfo(GameData::mapId);
    engine::Engine::Current().scenes().LoadSceneAsync(*SceneName::ForMap(GameData::mapId));
    CoreAnalytic::LogEvent(false, GameData::GameMode == GameMode::COIN ? "game_mode_coin" : "game_mode_survival");
}

void UIFlowManager::LogSelectBotEvent(int botId) {
    // Stays null for ids outside -1 to 7, and then no event is sent.
    const BotEvents* events = nullptr;
    if (botId == -1) {
        events = &RANDOM_BOT_EVENTS;
    } else if (botId >= 0 && botId < static_cast<int>(std::size(BOT_EVENTS))) {
        events = &BOT_EVENTS[botId];
    }
    if (events) {
        CoreAnalytic::LogEvent(true, events->first);
        CoreAnalytic::LogEvent(false, events->every);
    }
}

void UIFlowManager::LogFirstRoundPlayInfo(int mapId) {
    engine::SettingsStore& store = engine::SettingsStore::Shared();
    // The key's presence counts, not its value. It is stored and saved before the events go out,
    // so later calls return here and send nothing.
    if (store.HasKey(KEY_FIRST_ROUND_PLAY)) {
        return;
    }
    store.SetInt(KEY_FIRST_ROUND_PLAY, 1);
    store.Save();
    if (mapId == 2) {
        CoreAnalytic::LogEvent(true, "first_round_play_map_monster_school");
    } else if (mapId == 1) {
        CoreAnalytic::LogEvent(true, "first_round_play_map_backdoor");
    } else if (mapId == 0) {
        CoreAnalytic::LogEvent(true, "first_round_play_map_nextbot_school");
    }
    CoreAnalytic::LogEvent(true, GameData::GameMode == GameMode::COIN ? "first_round_play_mode_coin"
                                                                      : "first_round_play_mode_survival");
}

void UIFlowManager::LogMapPlayInfo(int mapId) {
    CoreAnalytic::LogEvent(false, "click_play");
    CoreAnalytic::LogEvent(true, "first_click_play");
    if (mapId == 2) {
        CoreAnalytic::LogEvent(true, "first_play_map_monster_school");
        CoreAnalytic::LogEvent(true, "click_play_map_monster_school");
    } else if (mapId == 1) {
        CoreAnalytic::LogEvent(true, "first_play_map_backdoor");
        CoreAnalytic::LogEvent(true, "click_play_map_backdoor");
    } else if (mapId == 0) {
        CoreAnalytic::LogEvent(true, "first_play_map_nextbot_school");
        CoreAnalytic::LogEvent(false, "click_play_map_nextbot_school");
    }
}
