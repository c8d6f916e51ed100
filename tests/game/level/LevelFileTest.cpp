#include <gtest/gtest.h>

#include <fstream>
#include <glm/geometric.hpp>

#include "game/level/LevelFile.h"
#include "support/TempDir.h"

using nlohmann::json;

namespace {

// The smallest level the loader accepts: a floor, one spawn point and ten coins.
json MinimalLevel() {
    json coins = json::array();
    for (int i = 0; i < 10; ++i) {
        coins.push_back({i, 0, 2});
    }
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
    ASSERT_TRUE(LevelFile::Parse(MinimalLevel(), "Tiny.json")) << LevelFile::Parse(MinimalLevel(), "Tiny.json").error();
    const struct {
        std::function<void(json&)> breakIt;
        std::string message;
    } cases[] = {
        {[](json& l) { l.erase("mapId"); }, "Tiny.json: missing key \"mapId\""},
        {[](json& l) { l["mapId"] = "zero"; }, "Tiny.json: mapId: must be an integer"},
        {[](json& l) { l["mapId"] = 3; }, "Tiny.json: mapId: must be 0, 1 or 2"},
        {[](json& l) { l["boxes"][0]["size"] = {1, 2}; }, "Tiny.json: boxes[0].size: must be an array of 3 numbers"},
        {[](json& l) { l["boxes"][0]["size"] = {1, 0, 1}; }, "Tiny.json: boxes[0].size: every size must be greater than 0"},
        {[](json& l) { l["boxes"][0]["colour"] = {1, 1, 1}; }, "Tiny.json: boxes[0]: unknown key \"colour\""},
        {[](json& l) { l["botSpawnPoints"] = json::array(); }, "Tiny.json: botSpawnPoints: the nextbot spawn list is empty"},
        {[](json& l) { l["coinSpawnPoints"].erase(0); },
         "Tiny.json: coinSpawnPoints: needs at least 10 coin spawn points, has 9"},
        {[](json& l) { l["coinSpawnPoints"][3] = "here"; }, "Tiny.json: coinSpawnPoints[3]: must be an array of 3 numbers"},
        {[](json& l) { l["topRight"] = {-20, 0, 10}; }, "Tiny.json: topRight: must lie beyond bottomLeft in x and z"},
        {[](json& l) { l["fog"]["end"] = 1; }, "Tiny.json: fog: end must lie beyond start"},
        {[](json& l) { l["ambient"] = {2, 0, 0}; }, "Tiny.json: ambient: colour components must lie in 0..1"},
        {[](json& l) { l["doors"] = {{{"position", {0, 0, 0}}, {"rotationY", 0}}}; },
         "Tiny.json: doors[0]: missing key \"width\""},
        {[](json& l) { l["inMultipleFloorMap"] = 1; }, "Tiny.json: inMultipleFloorMap: must be true or false"},
        {[](json& l) { l["lights"] = {}; }, "Tiny.json: lights: must be an array"},
        {[](json& l) { l["secondFloor"] = 4; }, "Tiny.json: unknown key \"secondFloor\""},
        {[](json& l) { l = json::array(); }, "Tiny.json: must be an object"},
    };
    for (const auto& c : cases) {
        json level = MinimalLevel();
        c.breakIt(level);
        auto result = LevelFile::Parse(level, "Tiny.json");
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.error(), c.message);
    }
}

TEST(LevelFile, UnreadableFilesGiveOneMessage) {
    TempDir dir;
    EXPECT_NE(LevelFile::Load(dir.path() / "Nowhere.json").error().find("Nowhere.json: cannot open"),
              std::string::npos);
    std::ofstream(dir.path() / "Cut.json") << R"({"name": "Cut", "mapId": )";
    const std::string error = LevelFile::Load(dir.path() / "Cut.json").error();
    EXPECT_NE(error.find("Cut.json: not valid JSON"), std::string::npos) << error;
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
    ASSERT_EQ(solids.size(), 1u + 16u + 1u);

    const LevelData::Solid& first = solids[1];
    const LevelData::Solid& last = solids[16];
    EXPECT_NEAR(first.center.y + first.halfExtents.y, 0.25f, 1e-4f) << "first step's tread";
    EXPECT_NEAR(last.center.y + last.halfExtents.y, 4.0f, 1e-4f) << "the top step meets the landing";
    EXPECT_NEAR(last.center.z + last.halfExtents.z, 8.0f, 1e-4f);
    EXPECT_NEAR(first.halfExtents.x, 1.5f, 1e-4f);

    const LevelData::Solid& slope = solids[17];
    const glm::vec3 up = slope.rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::degrees(std::acos(up.y)), glm::degrees(std::atan2(2.0f, 4.0f)), 0.01f);
    const glm::vec3 topMiddle = slope.center + up * slope.halfExtents.y;
    EXPECT_NEAR(topMiddle.y, 1.0f, 1e-3f) << "the walking surface passes through the ramp's midpoint";
}
