/*
 * Checks that TuningAssets::Load turns the four tuning files into configs fit for play, and
 * refuses a bad one with a line naming the file and the place. Tests of good data read the shipped
 * directory, while tests of damaged files work on a temporary copy. Overrides are merged over the
 * shipped records and the result is held to the same rules, except that the horde flag widens two
 * bounds for them. Most fault texts are compared in full, so rewording a message means changing
 * its row here.
 */
#include "game/state/TuningAssets.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The build has to define the macro. This directory is only read or copied from; a test that
// damages a file does so in a TuningFiles copy.
const fs::path SHIPPED = fs::path(FACECHASE_ASSETS_DIR) / "tuning";

// A missing or malformed file makes parse throw, so the test ends there instead of going on with
// an empty value.
json ReadJson(const fs::path& file) {
    return json::parse(std::ifstream(file));
}

// Binary mode writes the bytes as given, so newlines are the same on each platform. The temporary
// stream closes at the end of the statement, which flushes the text before the loader opens the
// file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A copy of the shipped tuning files that a test may break.
class TuningFiles {
public:
    TuningFiles() { Restore(); }
    // Overwrites all four files and puts back a deleted one, so the damage of one table row can't
    // leak into the next. It can't replace a directory that stands where a file belongs; that has
    // to be removed first.
    void Restore() {
        for (std::string_view file :
             {TuningAssets::GAME_CONFIG_FILE, TuningAssets::PLAYERS_FILE, TuningAssets::BOTS_FILE,
              TuningAssets::ALLIES_FILE}) {
            fs::copy_file(SHIPPED / file, dir() / file, fs::copy_options::overwrite_existing);
        }
    }
    // Goes through a parsed document, so the file is rewritten with its keys sorted and can't end
    // up with a repeated key or a number such as 1e999. Faults of that kind need WriteText.
    void Edit(std::string_view file, const std::function<void(json&)>& edit) {
        json content = ReadJson(dir() / file);
        edit(content);
        WriteText(dir() / file, content.dump(4));
    }
    const fs::path& dir() const { return _temp.path(); }

private:
    TempDir _temp;
};

// Folds both outcomes into one string, so a load that wrongly succeeds shows up as "(loaded)" in
// the failed comparison, and error() is not called on a success.
std::string ErrorOf(const fs::path& dir, const json* overrides = nullptr) {
    auto result = TuningAssets::Load(dir, overrides);
    return result ? std::string("(loaded)") : result.error();
}

} // namespace

TEST(TuningAssets, ShippedFilesLoadWithRostersInOrderAndValuesFitForARound) {
    auto loaded = TuningAssets::Load(SHIPPED);
    ASSERT_TRUE(loaded) << loaded.error();
    const TuningAssets& assets = *loaded.value();

    const auto& players = assets.listPlayerSO().listPlayers;
    ASSERT_EQ(players.size(), TuningAssets::PLAYER_ROSTER.size());
    // Both start values lie outside the expected running speeds of 8 to 10, so the first player
    // replaces them. The bot loop needs the extremes of the whole roster, which is why the players
    // are gone through first.
    float slowestRun = 1e9f;
    float fastestRun = 0.0f;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const PlayerConfig& p = *players[i];
        SCOPED_TRACE(p.id);
        EXPECT_EQ(p.id, TuningAssets::PLAYER_ROSTER[i]);
        EXPECT_TRUE(p.maxHP > 0 && p.maxHP <= 100);
        EXPECT_TRUE(p.moveSpeed >= 5.0f && p.moveSpeed <= 6.0f);
        EXPECT_TRUE(p.runningSpeed >= 8.0f && p.runningSpeed <= 10.0f);
        EXPECT_GT(p.timeToGetMaxWalkingSpeed, 0.0f);
        EXPECT_GT(p.timeToGetMaxRunningSpeed, p.timeToGetMaxWalkingSpeed);
        EXPECT_GT(p.recoveryStaminaSpeed, 0.0f);
        EXPECT_EQ(p.sprite, "textures/characters/" + p.id + ".png");
        slowestRun = std::min(slowestRun, p.runningSpeed);
        fastestRun = std::max(fastestRun, p.runningSpeed);
    }

    const auto& bots = assets.listBotSO().listBots;
    ASSERT_EQ(bots.size(), TuningAssets::BOT_ROSTER.size());
    // The first turns true when a bot chases slower than the slowest runner, the second when one
    // chases faster than the fastest. With runs of 8 to 10, a bot at 7.5 sets the first and one at
    // 11 the second. One bot is enough for each, so the checks wait until the loop is over.
    bool someoneOutrunsEveryBot = false;
    bool someBotOutrunsEveryone = false;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        const BotConfig& b = *bots[i];
        SCOPED_TRACE(b.id);
        EXPECT_EQ(b.id, TuningAssets::BOT_ROSTER[i]);
        EXPECT_FALSE(b.botName.empty());
        EXPECT_TRUE(b.chasingSpeed >= 7.0f && b.chasingSpeed <= 12.0f);
        EXPECT_TRUE(b.normalSpeed >= 3.0f && b.normalSpeed <= 6.0f);
        EXPECT_TRUE(b.damage >= 15.0f && b.damage <= 40.0f);
        EXPECT_TRUE(b.searchRadius >= 8.0f && b.searchRadius <= 20.0f);
        EXPECT_TRUE(b.paetronRadius >= 20.0f && b.paetronRadius <= 40.0f);
        EXPECT_TRUE(b.lostTargetDistance >= 15.0f && b.lostTargetDistance <= 30.0f);
        // Losing the player inside the detection sphere would drop a chase the moment it starts.
        EXPECT_GT(b.lostTargetDistance, b.searchRadius);
        EXPECT_EQ(b.sprite, "textures/faces/" + b.id + ".png");
        EXPECT_EQ(b.sfx, "sounds/bots/" + b.id + ".wav");
        someoneOutrunsEveryBot = someoneOutrunsEveryBot || b.chasingSpeed < slowestRun;
        someBotOutrunsEveryone = someBotOutrunsEveryone || b.chasingSpeed > fastestRun;
    }
    EXPECT_TRUE(someoneOutrunsEveryBot);
    EXPECT_TRUE(someBotOutrunsEveryone);

    // Each difficulty has to allow more nextbots than the one before it in ALL_DIFFICULTS, so the
    // order of that array matters here. Starting at 0 leaves the first one bound by its range of 3
    // to 10 alone.
    int previousMax = 0;
    for (GameDifficult difficult : ALL_DIFFICULTS) {
        const GameConfig& c = assets.gameConfig(difficult);
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.id, GameDifficultName(difficult));
        EXPECT_TRUE(c.stamina > 0 && c.stamina <= 100);
        EXPECT_TRUE(c.numNextBotAtStart >= 1 && c.numNextBotAtStart <= 3);
        EXPECT_TRUE(c.timeSpawnNextBot >= 20 && c.timeSpawnNextBot <= 60);
        EXPECT_TRUE(c.maxNextBot >= 3 && c.maxNextBot <= 10);
        EXPECT_GT(c.maxNextBot, previousMax);
        EXPECT_GE(c.maxNextBot, c.numNextBotAtStart);
        EXPECT_GT(c.TimeCoef, 0);
        EXPECT_GT(c.CoinCoef, 0);
        EXPECT_TRUE(c.timeBotTryToReachPlayer >= 20.0f && c.timeBotTryToReachPlayer <= 45.0f);
        previousMax = c.maxNextBot;
    }

    // Allies: a crowd that starts fleeing before the monsters see it and flees past their give-up
    // distance, with markers that shrink and fade with distance.
    const AllyConfig& allies = assets.allyConfig();
    EXPECT_TRUE(allies.numAlly >= 1 && allies.numAlly <= 8);
    EXPECT_GT(allies.safeDistance, allies.searchRadius);
    // Tested against each bot, so the largest give-up distance decides: with bots at 18 and 25, a
    // safeDistance of 24 fails for the second.
    for (const BotConfig* bot : assets.listBotSO().listBots) {
        EXPECT_GE(allies.safeDistance, bot->lostTargetDistance) << bot->id;
    }
    EXPECT_LT(allies.markerMinSize, allies.markerMaxSize);
    EXPECT_LT(allies.markerMinOpacity, allies.markerMaxOpacity);
    EXPECT_GT(allies.markerMaxDistance, 0.0f);
}

TEST(TuningAssets, BrokenFilesAreRefusedWithTheFileAndTheFault) {
    // One row is one damaged file: either edit changes the parsed content or rawText replaces the
    // file outright. The fault is what must follow the path and a colon in the error.
    struct Case {
        std::string_view file;
        std::function<void(json&)> edit; // applied to the shipped content
        std::string rawText;             // used instead when edit is empty
        std::string fault;
    };
    // Several rows sit right at the edge of a rule. A running speed equal to the walking speed of
    // 5 is refused, as it must be strictly greater. 3000000000 is too big for a signed 32-bit int
    // and has to be reported unwrapped. Dropping the last of 8 bots leaves index 7 missing, and
    // appending one makes index 8 surplus. A record is named by its index when its id is absent or
    // out of place.
    const std::vector<Case> cases = {
        {"players.json", [](json& j) { j[0].erase("maxHP"); }, "", "\"axeman\": missing key \"maxHP\""},
        {"players.json", [](json& j) { j[1]["moveSpeed"] = "fast"; }, "", "\"spider\": \"moveSpeed\" must be a number"},
        {"bots.json", [](json& j) { j[0]["damage"] = true; }, "", "\"meo\": \"damage\" must be a number"},
        {"players.json", [](json& j) { j[0]["maxHP"] = 80.5; }, "", "\"axeman\": \"maxHP\" must be an integer"},
        {"game_config.json", [](json& j) { j["HARD"]["maxNextBot"] = 3000000000u; }, "",
         "\"HARD\": \"maxNextBot\" must be in 0..50, got 3000000000"},
        {"bots.json", [](json& j) { j[0]["botName"] = 7; }, "", "\"meo\": \"botName\" must be a string"},
        {"bots.json", [](json& j) { j[0]["chasingSped"] = 9; }, "", "\"meo\": unknown key \"chasingSped\""},
        {"game_config.json", [](json& j) { j["Normal"] = j["NORMAL"]; }, "", "unknown key \"Normal\""},
        {"game_config.json", [](json& j) { j.erase("HARD"); }, "", "missing key \"HARD\""},
        {"players.json",
         {},
         "[\n  {\n    \"id\": ,\n",
         "cannot parse JSON at line 3: syntax error while parsing value - "
         "unexpected ','; expected '[', '{', or a literal"},
        {"bots.json", [](json& j) { j = json::object(); }, "", "must be an array of records"},
        {"players.json", [](json& j) { j[0].erase("id"); }, "", "index 0: missing key \"id\""},
        {"players.json", [](json& j) { std::swap(j[1], j[2]); }, "", "index 1 is \"zombie\", expected \"spider\""},
        {"bots.json", [](json& j) { j.erase(j.size() - 1); }, "", "index 7 missing, expected \"dribbon\""},
        {"bots.json", [](json& j) { j.push_back(j[0]); }, "", "index 8 is \"meo\", past the end of the roster of 8"},
        {"game_config.json", [](json& j) { j["EASY"]["stamina"] = 150; }, "",
         "\"EASY\": \"stamina\" must be in 0..100, got 150"},
        {"players.json", [](json& j) { j[2]["maxHP"] = -1; }, "", "\"zombie\": \"maxHP\" must be in 1..100, got -1"},
        {"players.json", [](json& j) { j[0]["timeToGetMaxRunningSpeed"] = 0; }, "",
         "\"axeman\": \"timeToGetMaxRunningSpeed\" must be greater than 0 and at most 10, got 0"},
        {"players.json", [](json& j) { j[0]["runningSpeed"] = j[0]["moveSpeed"]; }, "",
         "\"axeman\": \"runningSpeed\" must be greater than \"moveSpeed\" (5), got 5"},
        {"bots.json", [](json& j) { j[3]["searchRadius"] = -3; }, "",
         "\"nerd_emoji\": \"searchRadius\" must be greater than 0 and at most 100, got -3"},
        {"bots.json", [](json& j) { j[0]["botName"] = ""; }, "", "\"meo\": \"botName\" must not be empty"},
        // Left out, the spawn interval would be 0: a nextbot every frame.
        {"game_config.json", [](json& j) { j["EASY"].erase("timeSpawnNextBot"); }, "",
         "\"EASY\": \"timeSpawnNextBot\" must be in 1..3600, got 0"},
        {"allies.json", [](json& j) { j["numAlly"] = 51; }, "", "\"numAlly\" must be in 0..50, got 51"},
        {"allies.json", [](json& j) { j.erase("safeDistance"); }, "", "missing key \"safeDistance\""},
        {"allies.json", [](json& j) { j["numAly"] = 3; }, "", "unknown key \"numAly\""},
        {"allies.json", [](json& j) { j["markerMaxOpacity"] = 1.5; }, "",
         "\"markerMaxOpacity\" must be in 0..1, got 1.5"},
        {"allies.json", [](json& j) { j["searchRadius"] = 0; }, "",
         "\"searchRadius\" must be greater than 0 and at most 100, got 0"},
        {"allies.json", [](json& j) { j = json::array(); }, "", "must be an object"},
    };
    TuningFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        files.Restore();
        // A row written with {} holds an empty std::function, which tests false and selects the
        // raw text. That is how text that isn't valid JSON gets in.
        if (c.edit) {
            files.Edit(c.file, c.edit);
        } else {
            WriteText(files.dir() / c.file, c.rawText);
        }
        EXPECT_EQ(ErrorOf(files.dir()), (files.dir() / c.file).string() + ": " + c.fault);
    }

    files.Restore();
    fs::remove(files.dir() / "bots.json");
    EXPECT_EQ(ErrorOf(files.dir()), (files.dir() / "bots.json").string() + ": file not found");
}

// Values that used to overflow, wrap, stall the start or slip through unbounded. Each row edits the
// shipped text (text, so that it can hold what a JSON object cannot): its first `from` becomes `to`.
TEST(TuningAssets, HostileValuesAreRefusedWithThePlaceInOneLine) {
    // The from text has to match the shipped file character for character, spacing included, and
    // its first occurrence decides which record is hit: "maxHP": 100 lands in axeman, the first
    // player.
    struct Case {
        std::string_view file;
        std::string from;
        std::string to;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {"game_config.json", R"("numNextBotAtStart": 1)", R"("numNextBotAtStart": 2147483647)",
         "\"EASY\": \"numNextBotAtStart\" must be in 0..50, got 2147483647"},
        {"game_config.json", R"("maxNextBot": 3)", R"("maxNextBot": -4294967293)",
         "\"EASY\": \"maxNextBot\" must be in 0..50, got -4294967293"},
        {"game_config.json", R"("timeSpawnNextBot": 60)", R"("timeSpawnNextBot": 0)",
         "\"EASY\": \"timeSpawnNextBot\" must be in 1..3600, got 0"},
        {"game_config.json", R"("timeBotTryToReachPlayer": 45.0)", R"("timeBotTryToReachPlayer": 0)",
         "\"EASY\": \"timeBotTryToReachPlayer\" must be in 1..3600, got 0"},
        {"game_config.json", R"("EASY": {)", R"("EASY": {"stamina": 5, )", "EASY: duplicate key \"stamina\""},
        {"game_config.json", R"("EASY": {)", R"("EA\u0007SY": {}, "EASY": {)", "unknown key \"EA\\x07SY\""},
        {"players.json", R"("runningSpeed": 8.0)", R"("runningSpeed": 3.4e38)",
         "\"axeman\": \"runningSpeed\" must be greater than 0 and at most 50, got 3.4e+38"},
        {"players.json", R"("maxHP": 100)", R"("maxHP": 0)", "\"axeman\": \"maxHP\" must be in 1..100, got 0"},
        {"players.json", R"("maxHP": 100)", R"("maxHP": 1e999)", "[0].maxHP: the number is too large"},
        {"players.json", R"("maxHP": 100)", R"("maxHP": 100, "maxHP": 5)", "[0]: duplicate key \"maxHP\""},
        {"players.json", R"("staminaLevel": 3)", R"("staminaLevel": 2147483647)",
         "\"axeman\": \"staminaLevel\" must be in 0..10, got 2147483647"},
        {"bots.json", R"("chasingSpeed": 8.5)", R"("chasingSpeed": 1e39)",
         "\"meo\": \"chasingSpeed\" must be greater than 0 and at most 50, got 1e+39"},
        {"bots.json", R"("damage": 25.0)", R"("damage": 1000)", "\"meo\": \"damage\" must be in 0..100, got 1000"},
        {"bots.json", R"("botName": "Meo")", R"("botName": ")" + std::string(65, 'M') + "\"",
         "\"meo\": \"botName\" must be at most 64 characters long, has 65"},
        {"bots.json", R"("id": "meo",)", R"("id": "meo", "me\no\u001b[2J": 1,)",
         "\"meo\": unknown key \"me\\no\\x1b[2J\""},
    };
    TuningFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        files.Restore();
        std::ifstream in(files.dir() / c.file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(c.from);
        // Guards the edit: if the shipped value changes, the test stops here and shows the text it
        // looked for, whereas replace at npos would throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        WriteText(files.dir() / c.file, text.replace(at, c.from.size(), c.to));
        const std::string error = ErrorOf(files.dir());
        EXPECT_EQ(error, (files.dir() / c.file).string() + ": " + c.fault);
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; })) << error;
    }
}

TEST(TuningAssets, WhatIsNotATuningFileIsRefusedWithOneLine) {
    TuningFiles files;
    fs::remove(files.dir() / "players.json");
    fs::create_directory(files.dir() / "players.json");
    EXPECT_EQ(ErrorOf(files.dir()), (files.dir() / "players.json").string() + ": is a directory, not a file");

    // The directory goes first, since copy_file refuses a target that is not a regular file. A
    // plain remove is enough because it is empty.
    fs::remove(files.dir() / "players.json");
    files.Restore();
    // Trailing spaces are valid JSON, so size is the sole reason to refuse. Appending the full
    // limit to a file that already has content puts it over by the shipped size.
    std::ofstream(files.dir() / "bots.json", std::ios::app) << std::string(TuningAssets::MAX_FILE_BYTES, ' ');
    EXPECT_EQ(ErrorOf(files.dir()),
              (files.dir() / "bots.json").string() + ": is larger than 1 MiB, more than any such file needs");
}

TEST(TuningAssets, OptionalBotKeysTakeTheirDefaults) {
    TuningFiles files;
    // Only the first bot loses its keys. Its shipped chasingSpeed is 8.5, so reading 10 shows that
    // the default was used; likewise a searchRadius of 5 is below the 8 required of shipped bots.
    files.Edit("bots.json", [](json& j) {
        for (const char* key : {"damage", "searchRadius", "chasingSpeed", "sfx", "mask"}) {
            j[0].erase(key);
        }
    });
    auto loaded = TuningAssets::Load(files.dir());
    ASSERT_TRUE(loaded) << loaded.error();
    const BotConfig& meo = *loaded.value()->listBotSO().listBots[0];
    EXPECT_EQ(meo.damage, 25.0f);
    EXPECT_EQ(meo.searchRadius, 5.0f);
    EXPECT_EQ(meo.chasingSpeed, 10.0f);
    EXPECT_EQ(meo.sfx, "");
    EXPECT_EQ(meo.mask, "");
}

// Loads the shipped files with and without overrides and compares the two, so values the overrides
// don't name are checked against the files and not against numbers copied here. In each section
// the named value must change while a sibling key stays, and for difficulties and bots a
// neighbouring record must stay too.
TEST(TuningAssets, OverridesMergeIntoTheNamedRecordsOnly) {
    const json overrides = json::parse(R"({"GameConfig": {"NORMAL": {"maxNextBot": 5}},
                                           "BotConfig": {"meo": {"chasingSpeed": 9}},
                                           "PlayerConfig": {"axeman": {"moveSpeed": 4}}})");
    auto shipped = TuningAssets::Load(SHIPPED);
    auto merged = TuningAssets::Load(SHIPPED, &overrides);
    // Prints the error of the load that failed: if merged is good, shipped is the one at fault.
    ASSERT_TRUE(shipped && merged) << (merged ? shipped.error() : merged.error());
    const TuningAssets& before = *shipped.value();
    const TuningAssets& after = *merged.value();

    EXPECT_EQ(after.gameConfig(GameDifficult::NORMAL).maxNextBot, 5);
    EXPECT_EQ(after.gameConfig(GameDifficult::NORMAL).numNextBotAtStart,
              before.gameConfig(GameDifficult::NORMAL).numNextBotAtStart);
    EXPECT_EQ(after.gameConfig(GameDifficult::HARD).maxNextBot, before.gameConfig(GameDifficult::HARD).maxNextBot);

    EXPECT_EQ(after.listBotSO().listBots[0]->chasingSpeed, 9.0f);
    EXPECT_EQ(after.listBotSO().listBots[0]->damage, before.listBotSO().listBots[0]->damage);
    EXPECT_EQ(after.listBotSO().listBots[1]->chasingSpeed, before.listBotSO().listBots[1]->chasingSpeed);

    EXPECT_EQ(after.listPlayerSO().listPlayers[0]->moveSpeed, 4.0f);
    EXPECT_EQ(after.listPlayerSO().listPlayers[0]->runningSpeed, before.listPlayerSO().listPlayers[0]->runningSpeed);
    EXPECT_EQ(after.allyConfig().numAlly, before.allyConfig().numAlly);

    // There is one ally config, so the section holds its keys directly, without a record name in
    // between. The 0 and the negative posY have to arrive as real values and not be taken as
    // absent.
    const json noAllies = json::parse(R"({"AllyConfig": {"numAlly": 0, "posY": -1.5}})");
    auto alone = TuningAssets::Load(SHIPPED, &noAllies);
    ASSERT_TRUE(alone) << alone.error();
    EXPECT_EQ(alone.value()->allyConfig().numAlly, 0);
    EXPECT_EQ(alone.value()->allyConfig().posY, -1.5f);
    EXPECT_EQ(alone.value()->allyConfig().safeDistance, before.allyConfig().safeDistance);
}

TEST(TuningAssets, BadOverridesAreRefusedNamingTheirSource) {
    // Each fault inside a known section is led by that section and, where there is one, the
    // record. An id can't be overridden, so it counts as an unknown key. In the axeman row a
    // walking speed of 20 passes its own range, but the shipped running speed of 8 is then the
    // lower one, and that fails.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"Bots": {}})", "unknown section \"Bots\""},
        {R"({"GameConfig": []})", "\"GameConfig\" must be an object"},
        {R"({"GameConfig": {"MEDIUM": {"maxNextBot": 5}}})", "\"GameConfig\": unknown difficulty \"MEDIUM\""},
        {R"({"PlayerConfig": {"bob": {"moveSpeed": 4}}})", "\"PlayerConfig\": unknown character \"bob\""},
        {R"({"BotConfig": {"meo2": {"damage": 4}}})", "\"BotConfig\": unknown nextbot \"meo2\""},
        {R"({"BotConfig": {"meo": {"speed": 4}}})", "\"BotConfig\": \"meo\": unknown key \"speed\""},
        {R"({"BotConfig": {"meo": {"id": "zarvik"}}})", "\"BotConfig\": \"meo\": unknown key \"id\""},
        {R"({"GameConfig": {"NORMAL": {"maxNextBot": 5.5}}})",
         "\"GameConfig\": \"NORMAL\": \"maxNextBot\" must be an integer"},
        {R"({"BotConfig": {"meo": 9}})", "\"BotConfig\": \"meo\" must be an object"},
        {R"({"AllyConfig": {"numAlly": -1}})", "\"AllyConfig\": \"numAlly\" must be in 0..50, got -1"},
        {R"({"AllyConfig": {"ally": {"numAlly": 2}}})", "\"AllyConfig\": unknown key \"ally\""},
        {R"({"AllyConfig": 4})", "\"AllyConfig\" must be an object"},
        // The merged record is checked again as a whole.
        {R"({"PlayerConfig": {"axeman": {"moveSpeed": 20}}})",
         "\"PlayerConfig\": \"axeman\": \"runningSpeed\" must be greater than \"moveSpeed\" (20), got 8"},
        {R"({"BotConfig": {"vessary": {"normalSpeed": 0}}})",
         "\"BotConfig\": \"vessary\": \"normalSpeed\" must be greater than 0 and at most 50, got 0"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        const json overrides = json::parse(text);
        // The third argument is the source name that leads the error in place of a file path.
        auto result = TuningAssets::Load(SHIPPED, &overrides, "fast.json");
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), "fast.json: " + fault);
    }
}

TEST(TuningAssets, OverridesFileIsReadOrRefusedNamingTheFile) {
    TempDir temp;
    const fs::path file = temp.path() / "tuning.json";
    WriteText(file, R"({"BotConfig": {"meo": {"damage": 30}}})");
    auto read = TuningAssets::LoadOverridesFile(file);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value()["BotConfig"]["meo"]["damage"], 30);

    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1, 2]", "must be an object"},
        {"{\n\"BotConfig\": {\n", "cannot parse JSON at line 3: "},
        {R"({"BotConfig": {}, "BotConfig": {}})", "duplicate key \"BotConfig\""},
        {R"({"BotConfig": {"meo": {"damage": 1e999}}})", "BotConfig.meo.damage: the number is too large"},
    };
    for (const auto& [text, fault] : cases) {
        SCOPED_TRACE(text);
        WriteText(file, text);
        auto result = TuningAssets::LoadOverridesFile(file);
        ASSERT_FALSE(result);
        // Only the start is compared, because the parser's own wording follows the line number.
        // rfind with position 0 can match nowhere but at the beginning.
        EXPECT_EQ(result.error().rfind(file.string() + ": " + fault, 0), 0u) << result.error();
    }
    EXPECT_EQ(TuningAssets::LoadOverridesFile(temp.path() / "none.json").error(),
              (temp.path() / "none.json").string() + ": file not found");
    EXPECT_EQ(TuningAssets::LoadOverridesFile(temp.path()).error(),
              temp.path().string() + ": is a directory, not a file");
}

TEST(TuningAssets, OnlyAHordeRunsOverridesMayRaiseTheNextbotCountsAndOnlyToTheHordeBound) {
    // Both nextbot counts are held to 50 in a normal run and to 1200 with horde set: 51 fails in
    // the first, while 1200 loads and 1201 fails in the second. The lower end stays 0 with the
    // flag set, and the flag does nothing for stamina or numAlly.
    const struct {
        const char* overrides;
        bool horde;
        const char* fault; // null: loads
    } cases[] = {
        {R"({"GameConfig": {"NORMAL": {"numNextBotAtStart": 1000, "maxNextBot": 1001}}})", true, nullptr},
        {R"({"GameConfig": {"HARD": {"maxNextBot": 1200}}})", true, nullptr},
        {R"({"GameConfig": {"NORMAL": {"maxNextBot": 1001}}})", false,
         "\"GameConfig\": \"NORMAL\": \"maxNextBot\" must be in 0..50, got 1001"},
        {R"({"GameConfig": {"NORMAL": {"numNextBotAtStart": 51}}})", false,
         "\"GameConfig\": \"NORMAL\": \"numNextBotAtStart\" must be in 0..50, got 51"},
        {R"({"GameConfig": {"NORMAL": {"maxNextBot": 1201}}})", true,
         "\"GameConfig\": \"NORMAL\": \"maxNextBot\" must be in 0..1200, got 1201"},
        {R"({"GameConfig": {"EASY": {"numNextBotAtStart": -1}}})", true,
         "\"GameConfig\": \"EASY\": \"numNextBotAtStart\" must be in 0..1200, got -1"},
        // Other keys keep their own bounds in a horde.
        {R"({"GameConfig": {"NORMAL": {"stamina": 1000}}})", true,
         "\"GameConfig\": \"NORMAL\": \"stamina\" must be in 0..100, got 1000"},
        {R"({"AllyConfig": {"numAlly": 1000}})", true, "\"AllyConfig\": \"numAlly\" must be in 0..50, got 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.overrides) + (c.horde ? " (horde)" : ""));
        const json overrides = json::parse(c.overrides);
        auto result = TuningAssets::Load(SHIPPED, &overrides, "horde.json", c.horde);
        if (c.fault == nullptr) {
            ASSERT_TRUE(result) << result.error();
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error(), std::string("horde.json: ") + c.fault);
        }
    }
    // The table only shows that such overrides load; this checks that the numbers arrive in the
    // config without being cut to the normal bound.
    const json horde = json::parse(R"({"GameConfig": {"NORMAL": {"numNextBotAtStart": 1000, "maxNextBot": 1001}}})");
    auto loaded = TuningAssets::Load(SHIPPED, &horde, "horde.json", true);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(loaded.value()->gameConfig(GameDifficult::NORMAL).numNextBotAtStart, 1000);
    EXPECT_EQ(loaded.value()->gameConfig(GameDifficult::NORMAL).maxNextBot, 1001);
}

TEST(TuningAssets, TheShippedFilesKeepTheirNextbotBoundInAHordeRun) {
    TuningFiles files;
    // 1000 is within the horde bound and would pass as an override. Here it stands in the game
    // config file itself, which is checked against 50 even with the flag set.
    files.Edit(TuningAssets::GAME_CONFIG_FILE, [](json& j) { j["NORMAL"]["maxNextBot"] = 1000; });
    // Overrides are passed but change nothing, so the fault can only come from the file.
    const json none = json::object();
    auto result = TuningAssets::Load(files.dir(), &none, "none.json", true);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("\"NORMAL\": \"maxNextBot\" must be in 0..50, got 1000"), std::string::npos)
        << result.error();
}
