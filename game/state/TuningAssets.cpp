#include "game/state/TuningAssets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

TuningAssets* sharedAssets = nullptr;

// Thrown inside the loader only; Load turns it into its error result.
struct TuningFault {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw TuningFault{std::move(message)};
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// What the game needs of a value beyond its type.
enum class Rule { Any, NotNegative, Positive, Percent, NonEmpty };

template <typename Record> struct Field {
    std::string_view key;
    std::variant<int Record::*, float Record::*, std::string Record::*> member;
    bool required;
    Rule rule;
};

const std::array<Field<GameConfig>, 7> GAME_CONFIG_FIELDS = {{
    {"stamina", &GameConfig::stamina, false, Rule::Percent},
    {"TimeCoef", &GameConfig::TimeCoef, false, Rule::NotNegative},
    {"CoinCoef", &GameConfig::CoinCoef, false, Rule::NotNegative},
    {"numNextBotAtStart", &GameConfig::numNextBotAtStart, false, Rule::NotNegative},
    {"timeSpawnNextBot", &GameConfig::timeSpawnNextBot, false, Rule::NotNegative},
    {"maxNextBot", &GameConfig::maxNextBot, false, Rule::NotNegative},
    {"timeBotTryToReachPlayer", &GameConfig::timeBotTryToReachPlayer, false, Rule::NotNegative},
}};

const std::array<Field<PlayerConfig>, 12> PLAYER_FIELDS = {{
    {"maxHP", &PlayerConfig::maxHP, true, Rule::Percent},
    {"idleDecreaseSpeed", &PlayerConfig::idleDecreaseSpeed, true, Rule::NotNegative},
    {"recoveryHPSpeed", &PlayerConfig::recoveryHPSpeed, true, Rule::NotNegative},
    {"timeToGetMaxWalkingSpeed", &PlayerConfig::timeToGetMaxWalkingSpeed, true, Rule::Positive},
    {"timeToGetMaxRunningSpeed", &PlayerConfig::timeToGetMaxRunningSpeed, true, Rule::Positive},
    {"moveSpeed", &PlayerConfig::moveSpeed, true, Rule::Positive},
    {"runningSpeed", &PlayerConfig::runningSpeed, true, Rule::Positive},
    {"recoveryStaminaSpeed", &PlayerConfig::recoveryStaminaSpeed, true, Rule::NotNegative},
    {"staminaLevel", &PlayerConfig::staminaLevel, true, Rule::NotNegative},
    {"speedLevel", &PlayerConfig::speedLevel, true, Rule::NotNegative},
    {"healthLevel", &PlayerConfig::healthLevel, true, Rule::NotNegative},
    {"sprite", &PlayerConfig::sprite, true, Rule::Any},
}};

const std::array<Field<BotConfig>, 11> BOT_FIELDS = {{
    {"botName", &BotConfig::botName, true, Rule::NonEmpty},
    {"damage", &BotConfig::damage, false, Rule::NotNegative},
    {"searchRadius", &BotConfig::searchRadius, false, Rule::Positive},
    {"paetronRadius", &BotConfig::paetronRadius, false, Rule::Positive},
    {"lostTargetDistance", &BotConfig::lostTargetDistance, false, Rule::Positive},
    {"chasingSpeed", &BotConfig::chasingSpeed, false, Rule::Positive},
    {"normalSpeed", &BotConfig::normalSpeed, false, Rule::Positive},
    {"sprite", &BotConfig::sprite, false, Rule::Any},
    {"menuIcon", &BotConfig::menuIcon, false, Rule::Any},
    {"mask", &BotConfig::mask, false, Rule::Any},
    {"sfx", &BotConfig::sfx, false, Rule::Any},
}};

void ReadValue(const json& value, int& out, const std::string& what) {
    if (!value.is_number_integer()) {
        Fail(what + " must be an integer");
    }
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        Fail(what + " is out of range");
    }
    out = value.get<int>();
}

void ReadValue(const json& value, float& out, const std::string& what) {
    if (!value.is_number()) {
        Fail(what + " must be a number");
    }
    const auto number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) {
        Fail(what + " is out of range");
    }
    out = number;
}

void ReadValue(const json& value, std::string& out, const std::string& what) {
    if (!value.is_string()) {
        Fail(what + " must be a string");
    }
    out = value.get<std::string>();
}

template <typename Value> void CheckRule(const Value& value, Rule rule, const std::string& what) {
    if constexpr (std::is_same_v<Value, std::string>) {
        if (rule == Rule::NonEmpty && value.empty()) {
            Fail(what + " must not be empty");
        }
    } else {
        const std::string got = ", got " + FormatNumber(value);
        if (rule == Rule::NotNegative && value < 0) {
            Fail(what + " must not be negative" + got);
        }
        if (rule == Rule::Positive && !(value > 0)) {
            Fail(what + " must be greater than 0" + got);
        }
        if (rule == Rule::Percent && (value < 0 || value > 100)) {
            Fail(what + " must be in 0..100" + got);
        }
    }
}

// Checks that need more than one field.
void CheckRecord(const GameConfig&, const std::string&) {}
void CheckRecord(const BotConfig&, const std::string&) {}
void CheckRecord(const PlayerConfig& player, const std::string& where) {
    if (!(player.runningSpeed > player.moveSpeed)) {
        Fail(where + ": \"runningSpeed\" must be greater than \"moveSpeed\" (" + FormatNumber(player.moveSpeed) +
             "), got " + FormatNumber(player.runningSpeed));
    }
}

// Reads the object's keys into the record, then checks the whole record. Overrides are partial, so
// only a full read demands the required keys. skipKey is a key the caller has read itself.
template <typename Record, std::size_t N>
void ReadRecord(const json& object, Record& record, const std::array<Field<Record>, N>& fields,
                const std::string& where, bool partial, std::string_view skipKey = {}) {
    if (!object.is_object()) {
        Fail(where + " must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (key == skipKey) {
            continue;
        }
        auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.key == key; });
        if (field == fields.end()) {
            Fail(where + ": unknown key " + Quote(key));
        }
        std::visit([&](auto member) { ReadValue(value, record.*member, where + ": " + Quote(key)); }, field->member);
    }
    for (const auto& field : fields) {
        if (!partial && field.required && !object.contains(field.key)) {
            Fail(where + ": missing key " + Quote(field.key));
        }
    }
    for (const auto& field : fields) {
        std::visit([&](auto member) { CheckRule(record.*member, field.rule, where + ": " + Quote(field.key)); },
                   field.member);
    }
    CheckRecord(record, where);
}

json ReadJsonFile(const fs::path& file) {
    const std::string name = file.string();
    std::error_code error;
    if (!fs::exists(file, error)) {
        Fail(name + ": file not found");
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        Fail(name + ": cannot read the file");
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The library counts lines too, but its message carries an id prefix; keep only the reason.
        std::string reason = e.what();
        if (auto column = reason.find(", column "); column != std::string::npos) {
            if (auto colon = reason.find(": ", column); colon != std::string::npos) {
                reason.erase(0, colon + 2);
            }
        }
        const std::size_t end = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n');
        Fail(name + ": cannot parse JSON at line " + std::to_string(line) + ": " + reason);
    } catch (const json::exception& e) {
        Fail(name + ": cannot parse JSON: " + e.what());
    }
}

void LoadGameConfigs(const fs::path& file, std::array<GameConfig, 3>& configs) {
    const json root = ReadJsonFile(file);
    const std::string name = file.string();
    if (!root.is_object()) {
        Fail(name + ": must be an object keyed by difficulty");
    }
    for (const auto& [key, value] : root.items()) {
        if (!GameDifficultFromName(key)) {
            Fail(name + ": unknown key " + Quote(key));
        }
    }
    for (GameDifficult difficult : ALL_DIFFICULTS) {
        const std::string_view id = GameDifficultName(difficult);
        auto entry = root.find(id);
        if (entry == root.end()) {
            Fail(name + ": missing key " + Quote(id));
        }
        GameConfig& config = configs.at(static_cast<std::size_t>(difficult));
        config.id = id;
        ReadRecord(*entry, config, GAME_CONFIG_FIELDS, name + ": " + Quote(id), false);
    }
}

// A roster file is an array of records, each with its "id", in exactly the roster's order.
template <typename Record, std::size_t N, std::size_t M>
void LoadRoster(const fs::path& file, const std::array<std::string_view, M>& roster,
                const std::array<Field<Record>, N>& fields, std::vector<std::unique_ptr<Record>>& records) {
    const json root = ReadJsonFile(file);
    const std::string name = file.string();
    if (!root.is_array()) {
        Fail(name + ": must be an array of records");
    }
    for (std::size_t index = 0; index < root.size(); ++index) {
        const json& entry = root[index];
        const std::string at = name + ": index " + std::to_string(index);
        if (!entry.is_object()) {
            Fail(at + " must be an object");
        }
        auto id = entry.find("id");
        if (id == entry.end()) {
            Fail(at + ": missing key \"id\"");
        }
        if (!id->is_string()) {
            Fail(at + ": \"id\" must be a string");
        }
        const std::string idText = id->get<std::string>();
        if (index >= roster.size()) {
            Fail(at + " is " + Quote(idText) + ", past the end of the roster of " + std::to_string(roster.size()));
        }
        if (idText != roster[index]) {
            Fail(at + " is " + Quote(idText) + ", expected " + Quote(roster[index]));
        }
        auto record = std::make_unique<Record>();
        record->id = idText;
        ReadRecord(entry, *record, fields, name + ": " + Quote(idText), false, "id");
        records.push_back(std::move(record));
    }
    if (root.size() < roster.size()) {
        Fail(name + ": index " + std::to_string(root.size()) + " missing, expected " + Quote(roster[root.size()]));
    }
}

template <typename Record> Record* FindById(const std::vector<Record*>& list, std::string_view id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Record* record) { return record->id == id; });
    return found == list.end() ? nullptr : *found;
}

void ApplyOverrides(const json& overrides, std::string_view source, TuningAssets& assets) {
    const std::string name(source);
    if (!overrides.is_object()) {
        Fail(name + ": must be an object");
    }
    for (const auto& [section, records] : overrides.items()) {
        const std::string at = name + ": " + Quote(section);
        if (section != "GameConfig" && section != "PlayerConfig" && section != "BotConfig") {
            Fail(name + ": unknown section " + Quote(section));
        }
        if (!records.is_object()) {
            Fail(at + " must be an object");
        }
        for (const auto& [id, fields] : records.items()) {
            const std::string where = at + ": " + Quote(id);
            if (section == "GameConfig") {
                auto difficult = GameDifficultFromName(id);
                if (!difficult) {
                    Fail(at + ": unknown difficulty " + Quote(id));
                }
                ReadRecord(fields, assets.gameConfig(*difficult), GAME_CONFIG_FIELDS, where, true);
            } else if (section == "PlayerConfig") {
                PlayerConfig* player = FindById(assets.listPlayerSO().listPlayers, id);
                if (player == nullptr) {
                    Fail(at + ": unknown character " + Quote(id));
                }
                ReadRecord(fields, *player, PLAYER_FIELDS, where, true);
            } else {
                BotConfig* bot = FindById(assets.listBotSO().listBots, id);
                if (bot == nullptr) {
                    Fail(at + ": unknown nextbot " + Quote(id));
                }
                ReadRecord(fields, *bot, BOT_FIELDS, where, true);
            }
        }
    }
}

} // namespace

LoadResult<std::unique_ptr<TuningAssets>> TuningAssets::Load(const fs::path& tuningDir, const json* overrides,
                                                             std::string_view overridesName) {
    std::unique_ptr<TuningAssets> assets(new TuningAssets());
    try {
        LoadGameConfigs(tuningDir / GAME_CONFIG_FILE, assets->_gameConfigs);
        LoadRoster(tuningDir / PLAYERS_FILE, PLAYER_ROSTER, PLAYER_FIELDS, assets->_players);
        LoadRoster(tuningDir / BOTS_FILE, BOT_ROSTER, BOT_FIELDS, assets->_bots);
        for (const auto& player : assets->_players) {
            assets->_listPlayerSO.listPlayers.push_back(player.get());
        }
        for (const auto& bot : assets->_bots) {
            assets->_listBotSO.listBots.push_back(bot.get());
        }
        if (overrides != nullptr) {
            ApplyOverrides(*overrides, overridesName, *assets);
        }
    } catch (const TuningFault& fault) {
        return LoadResult<std::unique_ptr<TuningAssets>>::Fail(fault.message);
    }
    return LoadResult<std::unique_ptr<TuningAssets>>::Ok(std::move(assets));
}

LoadResult<json> TuningAssets::LoadOverridesFile(const fs::path& file) {
    try {
        json overrides = ReadJsonFile(file);
        if (!overrides.is_object()) {
            Fail(file.string() + ": must be an object");
        }
        return LoadResult<json>::Ok(std::move(overrides));
    } catch (const TuningFault& fault) {
        return LoadResult<json>::Fail(fault.message);
    }
}

TuningAssets* TuningAssets::Shared() {
    return sharedAssets;
}

void TuningAssets::SetShared(TuningAssets* assets) {
    sharedAssets = assets;
}

GameConfig& TuningAssets::gameConfig(GameDifficult difficult) {
    return _gameConfigs.at(static_cast<std::size_t>(difficult));
}

const GameConfig& TuningAssets::gameConfig(GameDifficult difficult) const {
    return _gameConfigs.at(static_cast<std::size_t>(difficult));
}
