#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "game/round/Door.h"
#include "support/LevelFixture.h"

using namespace engine;

namespace {

class DoorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level.ok) << level.error;
        Trace::SetObserver([this](const nlohmann::json& e) {
            if (e["type"] == "door_closed") {
                ++closings;
            }
        });
        door = FindObjectOfType<Door>();
        ASSERT_NE(door, nullptr);
        level.world.Frame();
    }
    void TearDown() override { Trace::SetObserver(nullptr); }

    // A runner's body: a dynamic sphere that we move by hand.
    SphereCollider& Runner(glm::vec3 at) {
        SceneObject& o = CreateObject("runner");
        o.transform().SetPosition(at);
        return o.AddComponent<SphereCollider>();
    }

    float PathLength() {
        return WorldSystems::Current()->nav()->mesh().CalculatePath({0, 0, -6}, {0, 0, 6}, 1).length;
    }

    LevelWorld level;
    Door* door = nullptr;
    int closings = 0;
};

} // namespace

TEST_F(DoorTest, FirstEntryShutsItForGoodByGrowingThePanel) {
    const float openPath = PathLength();
    EXPECT_FALSE(door->closed);
    EXPECT_FALSE(door->collisionCollider->enabled());

    Runner({0, 1, -3}).transform().SetPosition({0, 1, 0});
    level.world.Step(0.5f);
    EXPECT_TRUE(door->closed);
    EXPECT_FALSE(door->triggerCollider->enabled());
    EXPECT_TRUE(door->collisionCollider->enabled());
    EXPECT_GT(door->transform().localScale().y, 1.0f);
    EXPECT_LT(door->transform().localScale().y, 10.0f);

    level.world.Step(1.0f);
    EXPECT_EQ(door->transform().localScale(), glm::vec3(10, 10, 1));
    EXPECT_EQ(closings, 1);
    EXPECT_GT(PathLength(), openPath + 10.0f) << "the way through the doorway is cut";
}

TEST_F(DoorTest, TwoRunnersInTheSameFrameCloseItOnce) {
    Runner({-0.5f, 1, 0});
    Runner({0.5f, 1, 0});
    level.world.Step(2.0f);
    EXPECT_EQ(closings, 1);
}

TEST_F(DoorTest, CloseByHandLeavesItUntriggeredAndTheTriggerOff) {
    door->Close();
    level.world.Step(1.5f);
    EXPECT_FALSE(door->closed);
    EXPECT_FALSE(door->triggerCollider->enabled());
    Runner({0, 1, 0});
    level.world.Step(0.5f);
    EXPECT_FALSE(door->closed) << "nothing can enter a disabled trigger";
}

TEST_F(DoorTest, ANextbotArrivingFirstShutsItInFrontOfThePlayerAndGoesRoundIt) {
    SceneObject& bot = CreateObject("bot");
    bot.transform().SetPosition({0, 0, -6});
    bot.AddComponent<SphereCollider>().center = {0, 1, 0};
    auto& agent = bot.AddComponent<NavAgent>();
    agent.speed = 6.0f;
    level.world.Frame();
    agent.SetDestination({0, 0, 6});
    level.world.Step(1.5f);
    ASSERT_TRUE(door->closed) << "the bot's body entered the trigger";
    EXPECT_GT(agent.remainingDistance(), 25.0f) << "its way through the doorway is cut: it goes round";

    SceneObject& player = CreateObject("player");
    player.transform().SetPosition({0, 0, -3});
    auto& mover = player.AddComponent<CharacterMover>();
    level.world.Frame();
    for (int i = 0; i < 60; ++i) {
        mover.Move({0, -0.05f, 0.1f});
        level.world.Frame();
    }
    EXPECT_LT(player.transform().position().z, 0.0f) << "the closed panel blocks the doorway";

    level.world.Step(12.0f);
    EXPECT_GT(bot.transform().position().z, 5.0f) << "the agent arrived the long way";
}
