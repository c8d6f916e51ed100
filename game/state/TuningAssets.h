#pragma once

#include "game/state/AllyConfig.h"
#include "game/state/BooleanVariable.h"
#include "game/state/BotConfig.h"
#include "game/state/FloatVariable.h"
#include "game/state/GameConfig.h"
#include "game/state/GameDifficult.h"
#include "game/state/IntVariable.h"
#include "game/state/ListBotSO.h"
#include "game/state/ListPlayerSO.h"
#include "game/state/LoadResult.h"
#include "game/state/PlayerConfig.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

// The tuning records and shared cells, loaded once and kept for the whole run. Records never move
// after loading, so the rosters and the game may hold pointers to them.
class TuningAssets {
public:
    static constexpr std::string_view GAME_CONFIG_FILE = "game_config.json";
    static constexpr std::string_view PLAYERS_FILE = "players.json";
    static constexpr std::string_view BOTS_FILE = "bots.json";
    static constexpr std::string_view ALLIES_FILE = "allies.json";
    // Each tuning or overrides file; ours are a few kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    // The files must list exactly these, in this order: the index is the saved charId / botId.
    static constexpr std::array<std::string_view, 7> PLAYER_ROSTER = {"axeman",     "spider", "zombie", "sizzler",
                                                                      "brask_bomb", "prismo", "clasper"};
    static constexpr std::array<std::string_view, 8> BOT_ROSTER = {"meo",     "zarvik",  "brumald", "nerd_emoji",
                                                                   "plonder", "vessary", "sponge",  "dribbon"};

    // The bound of a horde's nextbot counts, a little above the 1,000 the horde benchmark plays (a
    // first batch of 1,000 needs a maxNextBot of 1,001); the shipped files stay within 50. The
    // crowd holds that many with the allies.
    static constexpr int HORDE_MAX_NEXTBOTS = 1200;

    // Reads the four tuning files from the folder, then merges the overrides (may be null) into the
    // records and checks them again. The error names the file (overrides by overridesName) and the fault.
    // With horde (headless runs) the overrides may raise numNextBotAtStart and maxNextBot up to
    // HORDE_MAX_NEXTBOTS.
    static LoadResult<std::unique_ptr<TuningAssets>> Load(const std::filesystem::path& tuningDir,
                                                          const nlohmann::json* overrides = nullptr,
                                                          std::string_view overridesName = "overrides",
                                                          bool horde = false);
    // Reads an overrides file for Load; the error names the file.
    static LoadResult<nlohmann::json> LoadOverridesFile(const std::filesystem::path& file);

    // The registry the game reads; null until the app installs one. Not owned.
    static TuningAssets* Shared();
    static void SetShared(TuningAssets* assets);

    TuningAssets(const TuningAssets&) = delete;
    TuningAssets& operator=(const TuningAssets&) = delete;

    GameConfig& gameConfig(GameDifficult difficult);
    const GameConfig& gameConfig(GameDifficult difficult) const;
    ListPlayerSO& listPlayerSO() { return _listPlayerSO; }
    const ListPlayerSO& listPlayerSO() const { return _listPlayerSO; }
    ListBotSO& listBotSO() { return _listBotSO; }
    const ListBotSO& listBotSO() const { return _listBotSO; }
    AllyConfig& allyConfig() { return _allyConfig; }
    const AllyConfig& allyConfig() const { return _allyConfig; }

    FloatVariable staminaCell;
    FloatVariable healthCell;
    BooleanVariable runToggleCell;
    FloatVariable speedBoostCell;
    IntVariable allyAliveCell;
    IntVariable allyDeadCell;

private:
    TuningAssets() = default;

    std::array<GameConfig, 3> _gameConfigs;
    std::vector<std::unique_ptr<PlayerConfig>> _players;
    std::vector<std::unique_ptr<BotConfig>> _bots;
    ListPlayerSO _listPlayerSO;
    ListBotSO _listBotSO;
    AllyConfig _allyConfig;
};
