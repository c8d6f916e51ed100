#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIRect.h"
#include "game/bots/NextBotTemplate.h"
#include "game/round/Door.h"
#include "support/BotWorld.h"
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

    float PathLength() { return WorldSystems::Current()->nav()->mesh().CalculatePath({0, 0, -6}, {0, 0, 6}, 1).length; }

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

// The two-room level turned a quarter about +y, door and all: the passage runs along x.
std::shared_ptr<LevelData> Turned(std::shared_ptr<LevelData> level) {
    const auto turn = [](glm::vec3 p) { return glm::vec3(p.z, p.y, -p.x); };
    for (LevelData::Box& b : level->boxes) {
        b.center = turn(b.center);
        b.rotationY += 90.0f;
    }
    for (LevelData::Door& d : level->doors) {
        d.position = turn(d.position);
        d.rotationY += 90.0f;
    }
    for (std::vector<glm::vec3>* points : {&level->coinSpawnPoints, &level->botSpawnPoints}) {
        for (glm::vec3& p : *points) {
            p = turn(p);
        }
    }
    level->playerStart = turn(level->playerStart);
    level->allyManager = turn(level->allyManager);
    const glm::vec3 a = turn(level->bottomLeft);
    const glm::vec3 b = turn(level->topRight);
    level->bottomLeft = glm::min(a, b);
    level->topRight = glm::max(a, b);
    return level;
}

// The two-room level's door with the level's real player, driven through its joystick, and
// nextbot bodies steered by hand. Places are given in the door's frame: x along the panel, z
// across it (the passage); on the turned level they are turned with it.
class DoorScenario : public ::testing::Test {
protected:
    explicit DoorScenario(bool turned = false)
        : turned(turned), w(turned ? Turned(TwoRoomsWithADoor()) : TwoRoomsWithADoor()) {}

    void SetUp() override {
        ASSERT_TRUE(w.error.empty()) << w.error;
        door = FindObjectOfType<Door>();
        ASSERT_NE(door, nullptr);
        w.Frames(2);
        player = w.player;
    }
    void TearDown() override { fingers.reset(); }

    glm::vec3 World(glm::vec3 p) const { return turned ? glm::vec3(p.z, p.y, -p.x) : p; }
    // The player stands at `at` facing across the door turned by `yaw` degrees, after `settle` frames.
    void Place(glm::vec3 at, float yaw, int settle = 5) {
        player->transform().SetPosition(World(at));
        player->transform().SetRotation(
            glm::angleAxis(glm::radians(yaw + (turned ? 90.0f : 0.0f)), glm::vec3(0, 1, 0)));
        w.Frames(settle);
    }
    // Holds the stick pushed forward (1) or back (-1), or lets go of it (0). The thumb lands on the
    // stick's centre one frame and pushes the next, as a person's does.
    void Push(float forward) {
        if (!fingers) {
            fingers = std::make_unique<ScriptedInput>();
        }
        const Rect r = player->joystick->sceneObject().GetComponent<UIRect>()->ScreenRect();
        if (stick >= 0) {
            fingers->Release(stick);
            stick = -1;
        }
        if (forward != 0.0f) {
            stick = fingers->Press(r.center());
            w.Frames(1);
            fingers->MoveTo(stick, r.center() + glm::vec2(0.0f, forward * r.size().y));
        }
    }
    SceneObject& Nextbot(glm::vec3 at, int settle = 1) {
        SceneObject& bot = NextBotTemplate::Spawn(World(at));
        // Steered by the test alone.
        bot.GetComponent<BaseBotController>()->SetEnabled(false);
        w.Frames(settle);
        return bot;
    }
    // A runner's body the test moves by hand: the player's shape on the runners' layer.
    CharacterMover& Follower(glm::vec3 at) {
        ObjectBatch batch;
        SceneObject& o = CreateObject("follower");
        o.tag = "Ally";
        o.transform().SetPosition(World(at));
        auto& mover = o.AddComponent<CharacterMover>();
        mover.radius = player->characterController->radius;
        mover.height = player->characterController->height;
        mover.layer = GameLayers::RUNNER;
        return mover;
    }
    // Across the door, in its frame.
    float Z(const SceneObject& o) const { return Across(o.transform().position()); }
    float Across(glm::vec3 p) const { return turned ? p.x : p.z; }
    // How far the body's box reaches into the shut panel's box across the door; <= 0 when clear.
    float Embedded(const Collider& body) const {
        const Bounds a = body.worldBounds();
        const Bounds panel = door->collisionCollider->worldBounds();
        return std::min(Across(a.max) - Across(panel.min), Across(panel.max) - Across(a.min));
    }

    bool turned;
    BotWorld w;
    Door* door = nullptr;
    SC_FPSController* player = nullptr;
    std::unique_ptr<ScriptedInput> fingers;
    int stick = -1;
};

struct PassCase {
    const char* name;
    float side; // where the player starts: -1 in front of the door, 1 behind it
    bool run;
    bool turned; // on the level turned a quarter
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class DoorPass : public DoorScenario, public ::testing::WithParamInterface<PassCase> {
protected:
    DoorPass() : DoorScenario(GetParam().turned) {}
};

// The player walks or runs at the door from either side with another runner on its heels: the
// player's entry shuts it, the player gets through and the one right behind is stopped.
TEST_P(DoorPass, WhoShutsItGetsThroughAndTheOneBehindIsStopped) {
    const float side = GetParam().side;
    Place({0.2f, 0.05f, side * 5.0f}, side < 0 ? 0.0f : 180.0f);
    player->runningSO->value = GetParam().run;
    CharacterMover& follower = Follower({0.2f, 0.05f, side * 7.0f});
    Push(1.0f);
    float shutAt = 0.0f;
    bool ran = false;
    float highest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        // Keeps pace with the player two metres behind.
        const glm::vec3 v = player->characterController->velocity();
        follower.Move(glm::vec3(v.x, -2.0f, v.z) * TestWorld::FRAME);
        w.Frames(1);
        ran = ran || player->currState == CharacterState::RUNNING;
        highest = std::max(highest, player->transform().position().y);
        if (door->closed && shutAt == 0.0f) {
            shutAt = Z(player->sceneObject());
        }
    }
    ASSERT_TRUE(door->closed);
    EXPECT_EQ(ran, GetParam().run);
    EXPECT_LT(std::abs(shutAt), 1.0f) << "shut by stepping into the doorway, not by coming near";
    EXPECT_LT(Z(player->sceneObject()) * side, -5.0f) << "the player went through";
    EXPECT_LT(highest, 0.2f) << "on the floor, not lifted onto the growing panel";
    EXPECT_GT(Z(follower.sceneObject()) * side, 0.5f) << "the one behind met the shut panel";
    EXPECT_LE(Embedded(*player->characterController), 0.0f);
    EXPECT_LE(Embedded(follower), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(SidesAndPaces, DoorPass,
                         ::testing::Values(PassCase{"WalkingFromTheSouth", -1.0f, false, false},
                                           PassCase{"WalkingFromTheNorth", 1.0f, false, false},
                                           PassCase{"RunningFromTheSouth", -1.0f, true, false},
                                           PassCase{"RunningFromTheNorth", 1.0f, true, false},
                                           PassCase{"WalkingFromTheWest", -1.0f, false, true},
                                           PassCase{"WalkingFromTheEast", 1.0f, false, true},
                                           PassCase{"RunningFromTheWest", -1.0f, true, true},
                                           PassCase{"RunningFromTheEast", 1.0f, true, true}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST_F(DoorScenario, WhoShutsItCannotTurnBackThroughItWhileItCloses) {
    Place({0.2f, 0.05f, -4.0f}, 0.0f);
    Push(1.0f);
    for (int i = 0; i < 120 && Z(player->sceneObject()) < 1.2f; ++i) {
        w.Frames(1);
    }
    ASSERT_TRUE(door->closed);
    ASSERT_GE(Z(player->sceneObject()), 1.2f);
    const glm::vec3 scale = door->transform().localScale();
    ASSERT_LT(scale.y, 8.0f) << "still closing";
    Push(-1.0f); // straight back
    w.Step(1.5f);
    EXPECT_GT(Z(player->sceneObject()), 0.5f) << "stopped by the panel on the far side";
}

TEST_F(DoorScenario, ARunnerPassingAlongTheDoorwayLeavesItOpen) {
    // Across the doorway 0.9 m in front of the panel, facing east.
    Place({-6.0f, 0.05f, -0.9f}, 90.0f);
    Push(1.0f);
    w.Step(2.5f);
    EXPECT_GT(player->transform().position().x, 4.0f) << "walked past the doorway";
    EXPECT_FALSE(door->closed);
}

TEST_F(DoorScenario, ANextbotThatShutsItGoesThroughThePlayerAfterItIsStoppedAndNextbotsGoRound) {
    SceneObject& bot = Nextbot({0.0f, 0.0f, -6.0f});
    auto& agent = *bot.GetComponent<NavAgent>();
    agent.speed = 6.0f;
    ASSERT_TRUE(agent.SetDestination(World({0.0f, 0.0f, 6.0f})));
    Place({0.0f, 0.05f, -9.0f}, 0.0f); // following it
    Push(1.0f);
    w.Step(2.8f);
    ASSERT_TRUE(door->closed);
    EXPECT_GT(Z(bot), 5.5f) << "the nextbot went through in about two seconds: the way round is 30 m";
    EXPECT_EQ(agent.passingVolume(), -1);
    w.Step(1.0f);
    EXPECT_LT(Z(player->sceneObject()), -0.5f) << "the player behind it was stopped";
    EXPECT_GT(Z(player->sceneObject()), -1.0f) << "at the panel, not before it";

    // From now on every nextbot goes round, the one that shut it too.
    SceneObject& other = Nextbot({-2.0f, 0.0f, -6.0f});
    for (SceneObject* b : {&bot, &other}) {
        b->GetComponent<NavAgent>()->speed = 6.0f;
        ASSERT_TRUE(b->GetComponent<NavAgent>()->SetDestination(World({0.0f, 0.0f, Z(*b) > 0 ? -6.0f : 6.0f})));
    }
    w.Frames(3);
    bool inDoorway = false;
    for (int i = 0; i < 60 * 12; ++i) {
        for (SceneObject* b : {&bot, &other}) {
            EXPECT_GT(b->GetComponent<NavAgent>()->remainingDistance() + 0.01f, 0.0f);
            const glm::vec3 p = b->transform().position();
            inDoorway = inDoorway || (glm::length(glm::vec2(p.x, p.z)) < 1.5f);
        }
        w.Frames(1);
    }
    EXPECT_FALSE(inDoorway);
    EXPECT_LT(Z(bot), -5.0f) << "arrived the long way";
    EXPECT_GT(Z(other), 5.0f) << "arrived the long way";
}

struct StandCase {
    const char* name;
    bool nextbot;
    float z;          // where it stands in the doorway
    bool closeByHand; // else its own entry shuts the door
};

void PrintTo(const StandCase& c, std::ostream* os) {
    *os << c.name;
}

class DoorStanding : public DoorScenario, public ::testing::WithParamInterface<StandCase> {};

// Whoever stands in the doorway as the panel grows ends on the side it stood on, clear of the panel
// and free to walk away.
TEST_P(DoorStanding, ARunnerInTheDoorwayWhenItShutsEndsOutsideThePanel) {
    const StandCase& c = GetParam();
    const float side = c.z < 0.0f ? -1.0f : 1.0f;
    SceneObject* body = nullptr;
    // Closed by hand before the body's entry can shut it.
    const int settle = c.closeByHand ? 0 : 1;
    if (c.nextbot) {
        body = &Nextbot({0.3f, 0.0f, c.z}, settle);
    } else {
        Place({0.3f, 0.05f, c.z}, side < 0 ? 180.0f : 0.0f, settle); // facing away from the panel
        body = &player->sceneObject();
    }
    if (c.closeByHand) {
        door->Close();
    }
    w.Step(door->timeClose + 0.2f);
    ASSERT_EQ(door->transform().localScale(), glm::vec3(10, 10, 1));
    EXPECT_EQ(door->closed, !c.closeByHand);
    EXPECT_LE(Embedded(*body->GetComponent<Collider>()), 0.0f);
    EXPECT_GT(Z(*body) * side, 0.5f) << "on the side it stood on";

    const float before = Z(*body);
    if (c.nextbot) {
        ASSERT_TRUE(body->GetComponent<NavAgent>()->SetDestination(World({0.3f, 0.0f, side * 5.0f})));
    } else {
        Push(1.0f);
    }
    w.Step(1.5f);
    EXPECT_GT((Z(*body) - before) * side, 2.0f) << "free to move away";
}

INSTANTIATE_TEST_SUITE_P(WhoAndWhere, DoorStanding,
                         ::testing::Values(StandCase{"PlayerSouthOfTheMiddle", false, -0.2f, false},
                                           StandCase{"PlayerOnTheMiddle", false, 0.0f, false},
                                           StandCase{"PlayerNorthWhenClosedByHand", false, 0.1f, true},
                                           StandCase{"NextbotSouth", true, -0.1f, false},
                                           StandCase{"NextbotNorthWhenClosedByHand", true, 0.25f, true}),
                         [](const ::testing::TestParamInfo<StandCase>& info) { return std::string(info.param.name); });
