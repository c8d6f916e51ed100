/*
 * Checks when and where a BotManager adds nextbots: the first batch, the timed spawns, the debug
 * spawns and a crowd of a thousand. SpawnWorld builds the scene and records bot_spawned trace
 * events, while the cases advance time and compare the number of registered bots with the expected
 * schedule. World set-up can fail, so callers check its error before touching the manager.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "game/bots/BotManager.h"
#include "game/state/GameConfig.h"
#include "support/BotWorld.h"
#include "support/ShippedTuning.h"

using namespace engine;

namespace {

// The bot world with a BotManager on two spawn points and its own difficulty record.
class SpawnWorld {
public:
    SpawnWorld(int atStart, int max, int interval) {
        // Installed before the manager exists, so the first batch is recorded too. It captures
        // this, so the destructor removes it before the members are destroyed.
        Trace::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "bot_spawned") {
                spawned.push_back(e);
            }
        });
        // Leaves manager null.
        if (!w.error.empty()) {
            return;
        }
        config.numNextBotAtStart = atStart;
        config.maxNextBot = max;
        config.timeSpawnNextBot = interval;
        // Open until the constructor returns, so the manager has its config and both spawn points
        // before the batch closes.
        ObjectBatch batch;
        SceneObject& o = CreateObject("BotManager");
        manager = &o.AddComponent<BotManager>();
        manager->config = &config;
        for (const glm::vec3& p : points) {
            SceneObject& point = CreateObject("point", &o.transform());
            point.transform().SetPosition(p);
            manager->spawnPointTransforms.emplace_back(&point);
        }
    }
    ~SpawnWorld() { Trace::SetObserver(nullptr); }

    int Bots() const { return w.objects->NumBot(); }

    BotWorld w;
    GameConfig config;
    BotManager* manager = nullptr;
    const std::vector<glm::vec3> points = {{-10, 0, 8}, {-6, 0, 5}};
    std::vector<nlohmann::json> spawned;
};

} // namespace

TEST(BotSpawn, TheLevelStartsWithTheFirstBatchAndGainsOnePerIntervalUntilTheMaximum) {
    const struct {
        int atStart, max;
        std::vector<int> counts; // at 1 s, then every 10 s; the interval is 20 s
    } cases[] = {
        {3, 5, {3, 3, 4, 4, 5, 5, 5, 5}},
        {4, 4, {3, 3, 3, 3, 3}}, // the first batch stops one short and nothing follows
    };
    // Samples fall at 1, 11, 21, 31 and 41 s, clear of the spawns at 20 and 40 s. For 3 at start
    // and a maximum of 5 this reads 3, 3, 4, 4, 5.
    for (const auto& c : cases) {
        SpawnWorld s(c.atStart, c.max, 20);
        ASSERT_TRUE(s.w.error.empty()) << s.w.error;
        s.w.Step(1.0f);
        std::vector<int> counts = {s.Bots()};
        while (counts.size() < c.counts.size()) {
            s.w.Step(10.0f);
            counts.push_back(s.Bots());
        }
        EXPECT_EQ(counts, c.counts) << c.atStart << " at start, max " << c.max;

        ASSERT_EQ(static_cast<int>(s.spawned.size()), s.Bots());
        for (std::size_t i = 0; i < s.spawned.size(); ++i) {
            // Bots are numbered from zero in the order they appear.
            EXPECT_EQ(s.spawned[i]["bot"], static_cast<int>(i));
            const auto& p = s.spawned[i]["pos"];
            const glm::vec3 at(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            EXPECT_TRUE(at == s.points[0] || at == s.points[1]) << "bot " << i << " not at a spawn point";
        }
    }
}

TEST(BotSpawn, ADebugSpawnRestartsTheIntervalAndCountsTowardsTheMaximum) {
    SpawnWorld s(2, 5, 20);
    ASSERT_TRUE(s.w.error.empty()) << s.w.error;
    s.w.Step(10.0f);
    s.manager->SpawnBot();
    EXPECT_EQ(s.Bots(), 3);
    // The debug spawn at 10 s moves the next timed one from 20 s to 30 s. This check is at 29.5 s
    // and the following one at 30.5 s.
    s.w.Step(19.5f);
    EXPECT_EQ(s.Bots(), 3) << "the timed spawn due at 20 s waits a full interval after the debug one";
    s.w.Step(1.0f);
    EXPECT_EQ(s.Bots(), 4);
    s.w.Step(60.0f);
    EXPECT_EQ(s.Bots(), 5);
    EXPECT_TRUE(s.manager->spawnedAllBot);

    s.manager->Spawn5Bot();
    EXPECT_EQ(s.Bots(), 10) << "the five-spawn ignores the maximum";
    s.w.Step(30.0f);
    EXPECT_EQ(s.Bots(), 10);
}

TEST(BotSpawn, AHordeFirstBatchIsWhollyOnTheMesh) {
    // The level's crowd is sized by the tuning in force when the level is built, as in a run.
    engine::SettingsStore store;
    std::unique_ptr<TuningAssets> horde;
    ASSERT_EQ(InstallShippedTuning(store, horde), "");
    // Must precede SpawnWorld, whose level is sized from this record. The maximum is 1001 because
    // a first batch stops one short of it, which leaves room for exactly 1000.
    horde->gameConfig(GameDifficult::NORMAL).maxNextBot = 1001;
    SpawnWorld s(1000, 1001, 20);
    ASSERT_TRUE(s.w.error.empty()) << s.w.error;
    s.w.Step(0.1f);
    ASSERT_EQ(s.Bots(), 1000);
    int onMesh = 0;
    for (const auto& bot : s.w.objects->bots) {
        // A registry entry may be empty or have no agent; either counts as not on the mesh.
        const engine::NavAgent* agent = bot.get() ? bot.get()->agent.get() : nullptr;
        onMesh += agent && agent->isOnNavMesh() ? 1 : 0;
    }
    EXPECT_EQ(onMesh, 1000) << "the crowd has no room for the whole horde";
}
