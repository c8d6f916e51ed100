/*
 * Loads the difficulty, character, nextbot and ally records from JSON into one TuningAssets,
 * refusing the whole load on the first fault. Tables of fields give each key its member, whether
 * it is required and its range, and ReadRecord applies them to any of the record types. Load reads
 * the four files, fills the pointer lists and then merges overrides into the same records. Helpers
 * report a fault by throwing TuningFault, which the public loaders catch and return as a message.
 * Shared hands out whatever object SetShared was last given.
 */
#include "game/state/TuningAssets.h"

#include "game/state/StrictJson.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Not owned: whoever calls SetShared keeps the object alive and must set null before destroying
// it. Null until the first call.
TuningAssets* sharedAssets = nullptr;

// Thrown inside the loader only; Load turns it into its error result.
struct TuningFault {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw TuningFault{std::move(message)};
}

std::string Quote(std::string_view text) {
    return StrictJson::Quote(text);
}

using Range = StrictJson::Range;

// Far beyond any real tuning, so that a typo cannot stall the start (two billion nextbots), send the
// player out of the level (a speed of 3e38) or leave a round that cannot be lost (no health).
constexpr Range PERCENT{0.0, 100.0};
constexpr Range COEF{0.0, 100.0};
constexpr Range NEXTBOTS{0.0, 50.0};
// A headless run's overrides may ask for a horde instead.
constexpr Range HORDE{0.0, static_cast<double>(TuningAssets::HORDE_MAX_NEXTBOTS)};
constexpr Range SECONDS{1.0, 3600.0};
constexpr Range RATE{0.0, 100.0}; // points per second
constexpr Range RAMP_TIME{0.0, 10.0, true};
constexpr Range SPEED{0.0, 50.0, true}; // units per second
constexpr Range PIPS{0.0, 10.0};
constexpr Range DISTANCE{0.0, 200.0, true};
// For text the range is of its length.
constexpr Range PATH{0.0, 256.0};
// A minimum of 1 refuses an empty name, while PATH lets an empty path through.
constexpr Range NAME{1.0, 64.0};

// One row of a field table. The type of the member pointer held in the variant decides which
// ReadValue overload and which kind of check a key gets, so a new int, float or string member is
// read and checked once it has a row.
template <typename Record> struct Field {
    std::string_view key;
    std::variant<int Record::*, float Record::*, std::string Record::*> member;
    bool required;
    Range range;
};

// No key is required here: an absent one keeps the value the record was created with, and
// ReadRecord still checks that value against the range.
const std::array<Field<GameConfig>, 7> GAME_CONFIG_FIELDS = {{
    {"stamina", &GameConfig::stamina, false, PERCENT},
    {"TimeCoef", &GameConfig::TimeCoef, false, COEF},
    {"CoinCoef", &GameConfig::CoinCoef, false, COEF},
    {"numNextBotAtStart", &GameConfig::numNextBotAtStart, false, NEXTBOTS},
    {"timeSpawnNextBot", &GameConfig::timeSpawnNextBot, false, SECONDS},
    {"maxNextBot", &GameConfig::maxNextBot, false, NEXTBOTS},
    {"timeBotTryToReachPlayer", &GameConfig::timeBotTryToReachPlayer, false, SECONDS},
}};

// A full read needs all twelve keys, so a character cannot be left with a fresh record's zeros
// unnoticed. The order of the rows decides which missing key is named first.
const std::array<Field<PlayerConfig>, 12> PLAYER_FIELDS = {{
    {"maxHP", &PlayerConfig::maxHP, true, {1.0, 100.0}},
    {"idleDecreaseSpeed", &PlayerConfig::idleDecreaseSpeed, true, RATE},
    {"recoveryHPSpeed", &PlayerConfig::recoveryHPSpeed, true, RATE},
    {"timeToGetMaxWalkingSpeed", &PlayerConfig::timeToGetMaxWalkingSpeed, true, RAMP_TIME},
    {"timeToGetMaxRunningSpeed", &PlayerConfig::timeToGetMaxRunningSpeed, true, RAMP_TIME},
    {"moveSpeed", &PlayerConfig::moveSpeed, true, SPEED},
    {"runningSpeed", &PlayerConfig::runningSpeed, true, SPEED},
    {"recoveryStaminaSpeed", &PlayerConfig::recoveryStaminaSpeed, true, RATE},
    {"staminaLevel", &PlayerConfig::staminaLevel, true, PIPS},
    {"speedLevel", &PlayerConfig::speedLevel, true, PIPS},
    {"healthLevel", &PlayerConfig::healthLevel, true, PIPS},
    {"sprite", &PlayerConfig::sprite, true, PATH},
}};

// Only the name is required; the other members keep what a new BotConfig holds. The id has no row
// because LoadRoster reads it.
const std::array<Field<BotConfig>, 11> BOT_FIELDS = {{
    {"botName", &BotConfig::botName, true, NAME},
    {"damage", &BotConfig::damage, false, PERCENT},
    {"searchRadius", &BotConfig::searchRadius, false, {0.0, 100.0, true}},
    {"paetronRadius", &BotConfig::paetronRadius, false, DISTANCE},
    {"lostTargetDistance", &BotConfig::lostTargetDistance, false, DISTANCE},
    {"chasingSpeed", &BotConfig::chasingSpeed, false, SPEED},
    {"normalSpeed", &BotConfig::normalSpeed, false, SPEED},
    {"sprite", &BotConfig::sprite, false, PATH},
    {"menuIcon", &BotConfig::menuIcon, false, PATH},
    {"mask", &BotConfig::mask, false, PATH},
    {"sfx", &BotConfig::sfx, false, PATH},
}};

// Allies stand within a small area around the manager; the markers' sizes are scales of a 64-pixel
// picture, their opacities alphas.
constexpr Range ALLIES{0.0, 50.0};
constexpr Range UNIT{0.0, 1.0};
constexpr Range SCALE{0.0, 10.0};

const std::array<Field<AllyConfig>, 13> ALLY_FIELDS = {{
    {"numAlly", &AllyConfig::numAlly, true, ALLIES},
    {"spawmRadius", &AllyConfig::spawmRadius, true, {0.0, 50.0}},
    {"posY", &AllyConfig::posY, true, {-10.0, 10.0}},
    {"paetronRadius", &AllyConfig::paetronRadius, true, DISTANCE},
    {"searchRadius", &AllyConfig::searchRadius, true, {0.0, 100.0, true}},
    {"safeDistance", &AllyConfig::safeDistance, true, DISTANCE},
    {"distanceTolerance", &AllyConfig::distanceTolerance, true, {0.0, 5.0}},
    {"markerMinOpacity", &AllyConfig::markerMinOpacity, true, UNIT},
    {"markerMaxOpacity", &AllyConfig::markerMaxOpacity, true, UNIT},
    {"markerMinSize", &AllyConfig::markerMinSize, true, SCALE},
    {"markerMaxSize", &AllyConfig::markerMaxSize, true, SCALE},
    {"markerMinDistance", &AllyConfig::markerMinDistance, true, {0.0, 200.0}},
    {"markerMaxDistance", &AllyConfig::markerMaxDistance, true, {0.0, 200.0}},
}};

// These must match the keys in GAME_CONFIG_FIELDS; a renamed key would keep its limit of 50 even
// for a horde.
bool IsNextBotCount(std::string_view key) {
    return key == "numNextBotAtStart" || key == "maxNextBot";
}

// The bound a field is read and checked against: the nextbot counts widen to a horde's where allowed.
template <typename Record> const Range& RangeOf(const Field<Record>& field, bool horde) {
    // The result refers to a constant or into the field, so the field must outlive it; the tables
    // last for the whole run.
    return horde && IsNextBotCount(field.key) ? HORDE : field.range;
}

// The value is checked against its range before it is converted, so nothing wraps or overflows.
void CheckNumber(const json& value, const Range& range, const std::string& what) {
    if (auto fault = StrictJson::RangeFault(value, range)) {
        Fail(what + " " + *fault);
    }
}

void CheckText(const std::string& text, const Range& lengths, const std::string& what) {
    if (static_cast<double>(text.size()) < lengths.min) {
        Fail(what + " must not be empty");
    }
    if (static_cast<double>(text.size()) > lengths.max) {
        Fail(what + " must be at most " + StrictJson::NumberText(lengths.max) + " characters long, has " +
             std::to_string(text.size()));
    }
}

void ReadValue(const json& value, int& out, const Range& range, const std::string& what) {
    // A number written as 5.0 is a float to the parser and is refused, even though its value is
    // whole.
    if (!value.is_number_integer()) {
        Fail(what + " must be an integer");
    }
    CheckNumber(value, range, what);
    // The order matters: 4294967298 converted to a 32-bit int would become 2 and look valid.
    out = value.get<int>();
}

void ReadValue(const json& value, float& out, const Range& range, const std::string& what) {
    if (!value.is_number()) {
        Fail(what + " must be a number");
    }
    CheckNumber(value, range, what);
    out = static_cast<float>(value.get<double>());
}

void ReadValue(const json& value, std::string& out, const Range& lengths, const std::string& what) {
    if (!value.is_string()) {
        Fail(what + " must be a string");
    }
    CheckText(value.get_ref<const std::string&>(), lengths, what);
    out = value.get<std::string>();
}

// Checks a value the file may not have set (a default, or a record an override merged into).
template <typename Value> void CheckValue(const Value& value, const Range& range, const std::string& what) {
    if constexpr (std::is_same_v<Value, std::string>) {
        CheckText(value, range, what);
    } else {
        // Wrapping the value in json lets the same range check serve it. This also catches what
        // the conversion to float changed: 1e-60 passes as above 0 when a speed is read, becomes 0
        // as a float and is refused here.
        CheckNumber(json(value), range, what);
    }
}

// Checks that need more than one field.
void CheckRecord(const GameConfig&, const std::string&) {}
void CheckRecord(const BotConfig&, const std::string&) {}
void CheckRecord(const AllyConfig&, const std::string&) {}
void CheckRecord(const PlayerConfig& player, const std::string& where) {
    // Equal speeds are refused as well. Since the merged record is checked, an override that sets
    // just moveSpeed to 8 fails if the file's runningSpeed is 7.
    if (!(player.runningSpeed > player.moveSpeed)) {
        Fail(where + ": \"runningSpeed\" must be greater than \"moveSpeed\" (" +
             StrictJson::NumberText(player.moveSpeed) + "), got " + StrictJson::NumberText(player.runningSpeed));
    }
}

// Reads the object's keys into the record, then checks the whole record. Overrides are partial, so
// only a full read demands the required keys. skipKey is a key the caller has read itself; horde
// widens the nextbot counts' bound.
template <typename Record, std::size_t N>
void ReadRecord(const json& object, Record& record, const std::array<Field<Record>, N>& fields,
                const std::string& where, bool partial, std::string_view skipKey = {}, bool horde = false) {
    if (!object.is_object()) {
        Fail(where + " must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (key == skipKey) {
            continue;
        }
        // An unknown key is an error because a misspelled one would otherwise leave the old value
        // in place unnoticed.
        auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.key == key; });
        if (field == fields.end()) {
            Fail(where + ": unknown key " + Quote(key));
        }
        std::visit(
            [&](auto member) { ReadValue(value, record.*member, RangeOf(*field, horde), where + ": " + Quote(key)); },
            field->member);
    }
    // Runs after the reading loop, so a misspelled required key is reported as unknown instead of
    // missing.
    for (const auto& field : fields) {
        if (!partial && field.required && !object.contains(field.key)) {
            Fail(where + ": missing key " + Quote(field.key));
        }
    }
    // Goes over all the fields, not just those in the object. It must use the same horde flag as
    // the read, or a nextbot count above 50 would be accepted there and refused here.
    for (const auto& field : fields) {
        std::visit(
            [&](auto member) { CheckValue(record.*member, RangeOf(field, horde), where + ": " + Quote(field.key)); },
            field.member);
    }
    CheckRecord(record, where);
}

json ReadJsonFile(const fs::path& file) {
    auto document = StrictJson::ReadFile(file, TuningAssets::MAX_FILE_BYTES);
    if (!document) {
        Fail(document.error());
    }
    return std::move(document.value());
}

void LoadGameConfigs(const fs::path& file, std::array<GameConfig, 3>& configs) {
    const json root = ReadJsonFile(file);
    const std::string name = file.string();
    if (!root.is_object()) {
        Fail(name + ": must be an object keyed by difficulty");
    }
    // Unknown keys are looked for first, so a file with "Normal" is told about that key and not
    // about a missing "NORMAL".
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
        // Comes before the comparison below, which would otherwise index past the roster's end.
        if (index >= roster.size()) {
            Fail(at + " is " + Quote(idText) + ", past the end of the roster of " + std::to_string(roster.size()));
        }
        // Position is checked as well as name because a record is picked by its index, the botId
        // or charId.
        if (idText != roster[index]) {
            Fail(at + " is " + Quote(idText) + ", expected " + Quote(roster[index]));
        }
        auto record = std::make_unique<Record>();
        record->id = idText;
        // "id" is passed as the key to skip, since it has no row in the tables and would be
        // refused as unknown.
        ReadRecord(entry, *record, fields, name + ": " + Quote(idText), false, "id");
        records.push_back(std::move(record));
    }
    // Each entry has matched its place by now, so the file's size is the first missing index: two
    // records for a roster of three report index 2, an empty array index 0.
    if (root.size() < roster.size()) {
        Fail(name + ": index " + std::to_string(root.size()) + " missing, expected " + Quote(roster[root.size()]));
    }
}

void LoadAllyConfig(const fs::path& file, AllyConfig& config) {
    const json root = ReadJsonFile(file);
    if (!root.is_object()) {
        Fail(file.string() + ": must be an object");
    }
    ReadRecord(root, config, ALLY_FIELDS, file.string(), false);
}

template <typename Record> Record* FindById(const std::vector<Record*>& list, std::string_view id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Record* record) { return record->id == id; });
    return found == list.end() ? nullptr : *found;
}

// Merges partial records in place, so a fault halfway leaves the earlier changes made; Load then
// throws the whole object away. The library's objects iterate in key order, so sections are
// handled as AllyConfig, BotConfig, GameConfig, PlayerConfig whatever their order in the file, and
// the first fault met in that order is the one reported.
void ApplyOverrides(const json& overrides, std::string_view source, TuningAssets& assets, bool horde) {
    const std::string name(source);
    if (!overrides.is_object()) {
        Fail(name + ": must be an object");
    }
    for (const auto& [section, records] : overrides.items()) {
        const std::string at = name + ": " + Quote(section);
        if (section == "AllyConfig") {
            // One record, not a table of them.
            ReadRecord(records, assets.allyConfig(), ALLY_FIELDS, at, true);
            continue;
        }
        // The else at the end of the loop takes BotConfig for granted, so a new section needs both
        // a name here and a branch there.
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
                // The one call that passes horde on, since the nextbot counts belong to this
                // record; the tuning files themselves are held to 50.
                ReadRecord(fields, assets.gameConfig(*difficult), GAME_CONFIG_FIELDS, where, true, {}, horde);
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

// Gives either a complete set of records or a message, never a half-filled object. Null overrides
// mean none; horde affects the overrides only, and overridesName is used just in their messages.
LoadResult<std::unique_ptr<TuningAssets>> TuningAssets::Load(const fs::path& tuningDir, const json* overrides,
                                                             std::string_view overridesName, bool horde) {
    std::unique_ptr<TuningAssets> assets(new TuningAssets());
    try {
        LoadGameConfigs(tuningDir / GAME_CONFIG_FILE, assets->_gameConfigs);
        LoadRoster(tuningDir / PLAYERS_FILE, PLAYER_ROSTER, PLAYER_FIELDS, assets->_players);
        LoadRoster(tuningDir / BOTS_FILE, BOT_ROSTER, BOT_FIELDS, assets->_bots);
        LoadAllyConfig(tuningDir / ALLIES_FILE, assets->_allyConfig);
        // The lists point at the records the assets own, so an override found through a list
        // changes the owned record itself. They must be filled before ApplyOverrides, which
        // searches them; with empty lists a known character or nextbot id would be refused as
        // unknown.
        for (const auto& player : assets->_players) {
            assets->_listPlayerSO.listPlayers.push_back(player.get());
        }
        for (const auto& bot : assets->_bots) {
            assets->_listBotSO.listBots.push_back(bot.get());
        }
        if (overrides != nullptr) {
            ApplyOverrides(*overrides, overridesName, *assets, horde);
        }
    } catch (const TuningFault& fault) {
        return LoadResult<std::unique_ptr<TuningAssets>>::Fail(fault.message);
    }
    return LoadResult<std::unique_ptr<TuningAssets>>::Ok(std::move(assets));
}

LoadResult<json> TuningAssets::LoadOverridesFile(const fs::path& file) {
    try {
        json overrides = ReadJsonFile(file);
        // Just the outer shape is checked here; section names, ids and fields are checked when
        // Load applies the overrides.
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
    // at() throws std::out_of_range for a number outside the enum. The reference is to the stored
    // record, which is how overrides reach it.
    return _gameConfigs.at(static_cast<std::size_t>(difficult));
}

const GameConfig& TuningAssets::gameConfig(GameDifficult difficult) const {
    return _gameConfigs.at(static_cast<std::size_t>(difficult));
}
