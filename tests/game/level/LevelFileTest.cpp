/*
 * Checks how a level file is read, from bytes on disk to the solids the level is made of. Load
 * reads a path, ParseText takes text and Parse a JSON value, and each gives either a level or one
 * line of error that names the file and the place. The tests start from one minimal valid level
 * and spoil a single thing in it, so the error can have only one cause. Faults that a JSON value
 * cannot carry, such as a key given twice, are written as text. Further tests cover the geometry
 * of ramps and levels that lie exactly at the limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>

#include "game/level/LevelFile.h"
#include "support/TempDir.h"

using nlohmann::json;

namespace {

// The smallest level the loader accepts: a floor, one spawn point and ten coins.
json MinimalLevel() {
    // Ten points in a row, from x = 0 to x = 9. Ten is the least the loader takes, so removing one
    // is enough to break the level.
    json coins = json::array();
    for (int i = 0; i < 10; ++i) {
        coins.push_back({i, 0, 2});
    }
    // In these brace lists, a list made up of pairs that begin with a string becomes an object and
    // other lists become arrays. Empty braces would become null, so the empty list of lights has
    // to be written as json::array().
    return {
        {"name", "Tiny"},
        {"mapId", 0},
        {"agent", {{"radius", 0.5}, {"height", 2}, {"climb", 0.9}, {"slope", 45}}},
        {"ambient", {0.3, 0.3, 0.3}},
        {"fog", {{"color", {0.1, 0.1, 0.1}}, {"start", 5}, {"end", 40}}},
        {"lights", json::array()},
        {"boxes", {{{"name", "floor"}, {"center", {0, -0.25, 0}}, {"size", {20, 0.5, 20}}, {"color", {0.5, 0.5, 0.5}}}}},
        {"playerStart", {{"position", {0, 0, -5}}, {"yaw", 0}}},
        {"botSpawnPoints", {{5, 0, 5}}},
        {"coinSpawnPoints", coins},
        {"allyManager", {0, 0, 0}},
        {"bottomLeft", {-10, 0, -10}},
        {"topRight", {10, 0, 10}},
        {"inMultipleFloorMap", false},
        {"secondFloorY", 0},
    };
}

} // namespace

TEST(LevelFile, BrokenFilesNameTheFileThePlaceAndTheFault) {
    // The untouched level has to parse, or the errors below could come from the template and not
    // from the change made to it.
    ASSERT_TRUE(LevelFile::Parse(MinimalLevel(), "Tiny.json")) << LevelFile::Parse(MinimalLevel(), "Tiny.json").error();
    const struct {
        std::function<void(json&)> breakIt;
        std::string message;
    } cases[] = {
        {[](json& l) { l.erase("mapId"); }, "Tiny.json: missing key \"mapId\""},
        {[](json& l) { l["mapId"] = "zero"; }, "Tiny.json: mapId: must be an integer"},
        {[](json& l) { l["mapId"] = 3; }, "Tiny.json: mapId: must be 0, 1 or 2"},
        {[](json& l) { l["boxes"][0]["size"] = {1, 2}; }, "Tiny.json: boxes[0].size: must be an array of 3 numbers"},
        {[](json& l) { l["boxes"][0]["size"] = {1, 0, 1}; },
         "Tiny.json: boxes[0].size[1]: must be greater than 0 and at most 1000, got 0"},
        {[](json& l) { l["boxes"][0]["colour"] = {1, 1, 1}; }, "Tiny.json: boxes[0]: unknown key \"colour\""},
        {[](json& l) { l["botSpawnPoints"] = json::array(); }, "Tiny.json: botSpawnPoints: the nextbot spawn list is empty"},
        {[](json& l) { l["coinSpawnPoints"].erase(0); },
         "Tiny.json: coinSpawnPoints: needs at least 10 coin spawn points, has 9"},
        {[](json& l) { l["coinSpawnPoints"][3] = "here"; }, "Tiny.json: coinSpawnPoints[3]: must be an array of 3 numbers"},
        {[](json& l) { l["topRight"] = {-20, 0, 10}; }, "Tiny.json: topRight: must lie beyond bottomLeft in x and z"},
        {[](json& l) { l["fog"]["end"] = 1; }, "Tiny.json: fog: end must lie beyond start"},
        {[](json& l) { l["fog"]["start"] = std::nan(""); }, "Tiny.json: fog.start: must be in 0..1000, got nan"},
        {[](json& l) { l["playerStart"]["position"][1] = HUGE_VAL; },
         "Tiny.json: playerStart.position[1]: must be in -500..500, got inf"},
        {[](json& l) { l["ambient"] = {2, 0, 0}; }, "Tiny.json: ambient[0]: must be in 0..1, got 2"},
        {[](json& l) { l["doors"] = {{{"position", {0, 0, 0}}, {"rotationY", 0}}}; },
         "Tiny.json: doors[0]: missing key \"width\""},
        {[](json& l) { l["inMultipleFloorMap"] = 1; }, "Tiny.json: inMultipleFloorMap: must be true or false"},
        {[](json& l) { l["lights"] = {}; }, "Tiny.json: lights: must be an array"},
        {[](json& l) { l["secondFloor"] = 4; }, "Tiny.json: unknown key \"secondFloor\""},
        {[](json& l) { l = json::array(); }, "Tiny.json: must be an object"},
    };
    for (const auto& c : cases) {
        // Each row gets a fresh level, so one row's damage cannot show up in the next.
        json level = MinimalLevel();
        c.breakIt(level);
        auto result = LevelFile::Parse(level, "Tiny.json");
        ASSERT_FALSE(result) << c.message;
        // Parse is given the bare file name, so the whole message can be compared, with its path
        // down to the index: boxes[0].size[1] is the y of the first box's size.
        EXPECT_EQ(result.error(), c.message);
    }
}

TEST(LevelFile, UnreadableFilesGiveOneMessage) {
    TempDir dir;
    EXPECT_NE(LevelFile::Load(dir.path() / "Nowhere.json").error().find("Nowhere.json: file not found"),
              std::string::npos);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(dir.path() / "Cut.json") << R"({"name": "Cut", "mapId": )";
    const std::string error = LevelFile::Load(dir.path() / "Cut.json").error();
    EXPECT_NE(error.find("Cut.json: cannot parse JSON at line 1: "), std::string::npos) << error;
    // A JSON parser's own text may span several lines, and the error has to stay on one.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(LevelFile, StairsBecomeSolidStepsAndSlopesATiltedSlab) {
    json level = MinimalLevel();
    level["ramps"] = {
        {{"name", "stairs"}, {"from", {0, 0, 0}}, {"to", {0, 4, 8}}, {"width", 3}, {"steps", 16}, {"color", {1, 1, 1}}},
        {{"name", "slope"}, {"from", {5, 0, 0}}, {"to", {5, 2, 4}}, {"width", 2}, {"steps", 0}, {"color", {1, 1, 1}}},
    };
    auto parsed = LevelFile::Parse(level, "Tiny.json");
    ASSERT_TRUE(parsed) << parsed.error();
    auto solids = parsed.value().Solids();
    // The floor box comes first, then the 16 steps, then one slab for the ramp with 0 steps. That
    // makes index 0 the floor, 1 to 16 the stairs and 17 the slope.
    ASSERT_EQ(solids.size(), 1u + 16u + 1u);

    const LevelData::Solid& first = solids[1];
    const LevelData::Solid& last = solids[16];
    // A climb of 4 over 16 steps is 0.25 for each tread, and the width of 3 gives the half extent
    // of 1.5 checked below.
    EXPECT_NEAR(first.center.y + first.halfExtents.y, 0.25f, 1e-4f) << "first step's tread";
    EXPECT_NEAR(last.center.y + last.halfExtents.y, 4.0f, 1e-4f) << "the top step meets the landing";
    EXPECT_NEAR(last.center.z + last.halfExtents.z, 8.0f, 1e-4f);
    EXPECT_NEAR(first.halfExtents.x, 1.5f, 1e-4f);

    const LevelData::Solid& slope = solids[17];
    const glm::vec3 up = slope.rotation * glm::vec3(0, 1, 0);
    // The y of the turned up vector is the cosine of the tilt. A rise of 2 over a run of 4 gives
    // about 26.57 degrees.
    EXPECT_NEAR(glm::degrees(std::acos(up.y)), glm::degrees(std::atan2(2.0f, 4.0f)), 0.01f);
    // The slab lies below the walking surface, so half its thickness is added along its own
    // normal, not straight up. The ramp runs from y = 0 to y = 2, so the surface is at 1 in the
    // middle.
    const glm::vec3 topMiddle = slope.center + up * slope.halfExtents.y;
    EXPECT_NEAR(topMiddle.y, 1.0f, 1e-3f) << "the walking surface passes through the ramp's midpoint";
}

namespace {

// The minimal level as text with `fragment` ("key": value, written as it would be in a file)
// added last, after taking out `replaced`. Text, so that it can hold what a JSON object cannot.
std::string LevelText(const std::string& replaced, const std::string& fragment) {
    json level = MinimalLevel();
    // The old key has to go first, or the fragment would make a duplicate of it and the loader
    // would report that instead. An empty name means the fragment adds a new key.
    if (!replaced.empty()) {
        level.erase(replaced);
    }
    std::string text = level.dump();
    // The dump ends with the closing brace of the level. It is taken off so that the fragment can
    // follow the last key, and a new one is added after it.
    text.pop_back();
    return text + ", " + fragment + "}";
}

// Repeat("x", 3) gives "[x, x, x]", and a count of 0 gives "[]".
std::string Repeat(const std::string& item, std::size_t count) {
    std::string list = "[";
    for (std::size_t i = 0; i < count; ++i) {
        list += (i == 0 ? "" : ", ") + item;
    }
    return list + "]";
}

const std::string BOX = R"({"name": "floor", "center": [0, -0.25, 0], "size": [20, 0.5, 20], "color": [1, 1, 1]})";
const std::string POINT = "[1, 0, 2]";

// The step count is passed as text so that a number too large for an int, such as 4294967312,
// reaches the file as written.
std::string Ramp(const std::string& steps) {
    return R"({"name": "stairs", "from": [0, 0, 0], "to": [0, 4, 8], "width": 3, "steps": )" + steps +
           R"(, "color": [1, 1, 1]})";
}

std::string Door(const std::string& timeClose) {
    return R"({"position": [0, 0, 0], "rotationY": 0, "width": 3, "height": 3, "depth": 0.3, "triggerDepth": 2,)"
           R"( "timeClose": )" +
           timeClose + "}";
}

} // namespace

// Values that used to wrap, overflow, stall the load or slip through unbounded: each is refused
// with one printable line naming the file and the place.
TEST(LevelFile, HostileValuesAreRefusedWithThePlaceInOneLine) {
    // The big integers would look valid if cut to 32 bits: 4294967298 is 2^32 + 2 and -4294967294
    // is -2^32 + 2, both of which would become map 2, and 4294967312 would become 16 steps. 1e999
    // is too large even for a double, while 1e300 fits one but not a float. The repeated lists
    // hold one item more than allowed, such as 21 ramps where 20 is the most.
    const struct {
        std::string replaced;
        std::string fragment;
        std::string message;
    } cases[] = {
        {"mapId", R"("mapId": 4294967298)", "Tiny.json: mapId: must be 0, 1 or 2"},
        {"mapId", R"("mapId": -4294967294)", "Tiny.json: mapId: must be 0, 1 or 2"},
        {"", R"("ramps": [)" + Ramp("4294967312") + "]",
         "Tiny.json: ramps[0].steps: must be in 0..100, got 4294967312"},
        {"", R"("ramps": [)" + Ramp("100000") + "]", "Tiny.json: ramps[0].steps: must be in 0..100, got 100000"},
        {"secondFloorY", R"("secondFloorY": 1e999)", "Tiny.json: secondFloorY: the number is too large"},
        {"boxes", R"("boxes": [{"name": "f", "center": [0, 0, 0], "size": [1, -1e999, 1], "color": [1, 1, 1]}])",
         "Tiny.json: boxes[0].size[1]: the number is too large"},
        {"secondFloorY", R"("secondFloorY": 1e300)", "Tiny.json: secondFloorY: must be in -500..500, got 1e+300"},
        {"boxes", R"("boxes": [{"name": "f", "center": [0, 0, 0], "size": [1e30, 1, 1e30], "color": [1, 1, 1]}])",
         "Tiny.json: boxes[0].size[0]: must be greater than 0 and at most 1000, got 1e+30"},
        {"agent", R"("agent": {"radius": 1e30, "height": 2, "climb": 0.9, "slope": 45})",
         "Tiny.json: agent.radius: must be greater than 0 and at most 5, got 1e+30"},
        {"agent", R"("agent": {"radius": 0.5, "height": 2, "climb": 0.9, "slope": 90})",
         "Tiny.json: agent.slope: must be greater than 0 and at most 89, got 90"},
        {"coinSpawnPoints", R"("coinSpawnPoints": )" + Repeat("[1e6, 0, 0]", 10),
         "Tiny.json: coinSpawnPoints[0][0]: must be in -500..500, got 1000000"},
        {"lights", R"("lights": [{"position": [0, 3, 0], "color": [1, 1, 1], "range": 1e38, "intensity": 1}])",
         "Tiny.json: lights[0].range: must be greater than 0 and at most 200, got 1e+38"},
        {"", R"("doors": [)" + Door("-1") + "]", "Tiny.json: doors[0].timeClose: must be in 0..60, got -1"},
        {"name", R"("name": "Tiny", "name": "Other")", "Tiny.json: duplicate key \"name\""},
        {"agent", R"("agent": {"radius": 0.5, "height": 2, "climb": 0.9, "slope": 45, "radius": 0.6})",
         "Tiny.json: agent: duplicate key \"radius\""},
        {"boxes", R"("boxes": [)" + BOX + ", " + BOX.substr(0, BOX.size() - 1) + R"(, "size": [1, 1, 1]}])",
         "Tiny.json: boxes[1]: duplicate key \"size\""},
        {"", R"("sec\nond\u001b[2J": 1)", "Tiny.json: unknown key \"sec\\nond\\x1b[2J\""},
        {"name", R"("name": ")" + std::string(65, 'n') + "\"",
         "Tiny.json: name: must be at most 64 characters long, has 65"},
        {"boxes", R"("boxes": )" + Repeat(BOX, 1001), "Tiny.json: boxes: must hold at most 1000 items, has 1001"},
        {"", R"("ramps": )" + Repeat(Ramp("4"), 21), "Tiny.json: ramps: must hold at most 20 items, has 21"},
        {"lights",
         R"("lights": )" + Repeat(R"({"position": [0, 3, 0], "color": [1, 1, 1], "range": 9, "intensity": 1})", 101),
         "Tiny.json: lights: must hold at most 100 items, has 101"},
        {"botSpawnPoints", R"("botSpawnPoints": )" + Repeat(POINT, 201),
         "Tiny.json: botSpawnPoints: must hold at most 200 items, has 201"},
        {"coinSpawnPoints", R"("coinSpawnPoints": )" + Repeat(POINT, 501),
         "Tiny.json: coinSpawnPoints: must hold at most 500 items, has 501"},
        {"",
         R"("specialAreas": )" + Repeat(R"({"center": [0, 1, 0], "size": [2, 2, 2], "replacePoint": [5, 0, 5]})", 51),
         "Tiny.json: specialAreas: must hold at most 50 items, has 51"},
        {"", R"("doors": )" + Repeat(Door("1"), 51), "Tiny.json: doors: must hold at most 50 items, has 51"},
        {"secondFloorY", R"("secondFloorY": )" + std::string(40, '[') + std::string(40, ']'),
         "]: nested deeper than 32 levels"},
    };
    TempDir dir;
    const std::filesystem::path file = dir.path() / "Tiny.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Opening the same path again empties it, so each row replaces the last one's text. The
        // stream closes at the end of the statement, before Load reads the file.
        std::ofstream(file, std::ios::binary) << LevelText(c.replaced, c.fragment);
        auto result = LevelFile::Load(file);
        ASSERT_FALSE(result);
        // The message is searched for and not compared whole, so that text may stand before it.
        // The row with 40 nested brackets relies on this, as it gives only the end of its message.
        EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
        // Only printable ASCII may appear, in the whole message. The key with a line feed and an
        // escape character therefore has to be shown as \n and \x1b. Bytes from 0x80 up fail too,
        // whether char is signed or not.
        EXPECT_TRUE(std::all_of(result.error().begin(), result.error().end(), [](char ch) {
            return ch >= 0x20 && ch < 0x7f;
        })) << result.error();
    }
}

TEST(LevelFile, WhatIsNotALevelFileIsRefusedWithOneLine) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "Folder.json");
    // A valid level, padded past the most a level file may hold.
    std::ofstream(dir.path() / "Huge.json", std::ios::binary)
        << LevelText("", R"("ramps": [])") + std::string(LevelFile::MAX_FILE_BYTES, ' ');
    const std::pair<std::string, std::string> cases[] = {
        {"Folder.json", "Folder.json: is a directory, not a file"},
        {"Huge.json", "Huge.json: is larger than 4 MiB"},
    };
    // The padding of the large file is only spaces, which JSON allows after the value, so its size
    // is the one thing there is to refuse.
    for (const auto& [name, message] : cases) {
        const std::string error = LevelFile::Load(dir.path() / name).error();
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(LevelFile, LevelsAtTheLimitsStillLoad) {
    // Uses the loader's own constants, so the test stays at the edge if a limit is moved. Together
    // with the rows that go one past a limit, it shows that the limit itself is still allowed.
    json level = MinimalLevel();
    level["boxes"] = json::array();
    for (std::size_t i = 0; i < LevelFile::MAX_BOXES; ++i) {
        level["boxes"].push_back(json::parse(BOX));
    }
    // Only the first box is stretched, in x and z, because a size may equal the maximum, unlike 0,
    // which is refused.
    level["boxes"][0]["size"] = {LevelFile::MAX_SIZE, 0.5, LevelFile::MAX_SIZE};
    level["ramps"] = json::array({json::parse(Ramp(std::to_string(LevelFile::MAX_STEPS)))});
    level["topRight"] = {LevelFile::MAX_COORDINATE, 0, LevelFile::MAX_COORDINATE};
    level["name"] = std::string(LevelFile::MAX_TEXT, 'n');
    auto parsed = LevelFile::ParseText(level.dump(), "Big.json");
    ASSERT_TRUE(parsed) << parsed.error();
    // Each box gives one solid and each step another, so 1000 boxes and one ramp of 100 steps make
    // 1100, with none dropped.
    EXPECT_EQ(parsed.value().Solids().size(), LevelFile::MAX_BOXES + LevelFile::MAX_STEPS);
}
