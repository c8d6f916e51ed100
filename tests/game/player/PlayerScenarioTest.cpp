// The player on real levels, driven only through touches: the autopilot's thumb on the joystick
// and its finger dragged across the screen.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Camera.h"
#include "game/bots/BotManager.h"
#include "game/bots/MapObjectManager.h"
#include "game/hud/ToggleButtonInputUI.h"
#include "game/level/LevelLibrary.h"
#include "game/level/WorldSystems.h"
#include "game/player/Autopilot.h"
#include "game/player/SC_FPSController.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameData.h"
#include "game/state/TuningAssets.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Supplies a headless engine with the real tuning and levels. Tests choose a level, attach an
// Autopilot to the player and advance the engine.
class PlayerScenario : public ::testing::Test {
protected:
    void SetUp() override {
        Log::MuteStderr(true);
        GameData::ResetSelections();
        auto loaded = TuningAssets::Load(std::filesystem::path(FACECHASE_ASSETS_DIR) / "tuning");
        ASSERT_TRUE(loaded) << loaded.error();
        assets = std::move(loaded.value());
        // Only a raw pointer is shared; the fixture keeps ownership, so TearDown has to clear it
        // before the assets are freed.
        TuningAssets::SetShared(assets.get());
        LevelLibrary::Configure(std::filesystem::path(FACECHASE_ASSETS_DIR) / "levels");
        engine.scenes().SetBuildList(GameBuildList());
    }
    void TearDown() override {
        // Scenes go first, while the shared tuning is still in place for anything that reads it as
        // it is destroyed.
        engine.UnloadAll();
        TuningAssets::SetShared(nullptr);
        Log::MuteStderr(false);
    }

    // Sends the player to `goal` and plays until it arrives or the time is up.
    Autopilot& Drive(const char* level, glm::vec3 goal) {
        EXPECT_TRUE(engine.LoadSceneNow(level));
        SC_FPSController* player = SC_FPSController::instance.get();
        EXPECT_NE(player, nullptr);
        // The component belongs to the player's scene object, so the returned reference is good
        // until the scene is unloaded.
        auto& pilot = player->sceneObject().AddComponent<Autopilot>();
        pilot.mode = Autopilot::Mode::GoTo;
        pilot.goal = goal;
        pilot.arriveDistance = 1.2f;
        pilot.joystick = player->joystick;
        // Running out of the 120 seconds is not a failure here; callers see it as arrived() being
        // false.
        HeadlessLoop::Run(engine, 120.0, TestWorld::FRAME, [&] { return pilot.arrived(); });
        return pilot;
    }

    // Members are destroyed in reverse order: systems before the engine it was given, and the
    // tuning last.
    std::unique_ptr<TuningAssets> assets;
    Engine engine;
    WorldSystems systems{engine};
};

// Considers only points less than 0.5 from height y, so 0.4 above the floor counts and 0.5 does
// not. If none fits, the result is `from` itself, which the callers' checks on distance or height
// then reject.
glm::vec3 Farthest(const std::vector<glm::vec3>& points, glm::vec3 from, float y) {
    glm::vec3 best = from;
    for (const glm::vec3& p : points) {
        if (std::abs(p.y - y) < 0.5f && glm::distance(p, from) > glm::distance(best, from)) {
            best = p;
        }
    }
    return best;
}

} // namespace

TEST_F(PlayerScenario, TheJoystickWalksThePlayerAcrossMap3) {
    const LevelData& level = *LevelLibrary::Get("Map3").value();
    const glm::vec3 goal = Farthest(level.coinSpawnPoints, level.playerStart, 0.0f);
    ASSERT_GT(glm::distance(goal, level.playerStart), 40.0f);
    // The walk, not the allies: they would change whom the nextbots meet on the way.
    assets->allyConfig().numAlly = 0;
    // Changes to the ally count have to come before this call, because it loads the level.
    Autopilot& pilot = Drive("Map3", goal);
    EXPECT_TRUE(pilot.arrived());
    const glm::vec3 at = SC_FPSController::instance->transform().position();
    // Measured on the ground plane. The limit is a little wider than the arrival distance of 1.2
    // set in Drive.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)), 1.5f);
    EXPECT_FALSE(SC_FPSController::instance->isDie);
}

TEST_F(PlayerScenario, OnOldSchoolThePlayerClimbsToTheSecondFloor) {
    const LevelData& level = *LevelLibrary::Get("OldSchool").value();
    // The height filter takes the second floor, not the player's own. Without a spawn point up
    // there the goal would be the start, and the next check would stop the test.
    const glm::vec3 goal = Farthest(level.botSpawnPoints, level.playerStart, level.secondFloorY);
    ASSERT_NEAR(goal.y, level.secondFloorY, 0.5f) << "a spawn point upstairs";
    Autopilot& pilot = Drive("OldSchool", goal);
    EXPECT_TRUE(pilot.arrived());
    EXPECT_NEAR(SC_FPSController::instance->transform().position().y, level.secondFloorY, 0.3f);
}

TEST_F(PlayerScenario, FleeingTheAutopilotTurnsAwayAndRunsFromAMonster) {
    ASSERT_TRUE(engine.LoadSceneNow("Map3"));
    SC_FPSController* player = SC_FPSController::instance.get();
    ASSERT_NE(player, nullptr);
    // Only the hunter below chases: the level's own nextbots never spawn.
    ASSERT_NE(BotManager::instance.get(), nullptr);
    // Switched off before the first frame runs; the bot count after the chase confirms that none
    // appeared.
    BotManager::instance->SetEnabled(false);
    std::vector<std::string> states;
    // The observer writes to a local vector through a reference, so it is removed as soon as the
    // chase ends.
    Trace::SetObserver([&](const nlohmann::json& e) {
        if (e["type"] == "player_state") {
            states.push_back(e["state"]);
        }
    });
    auto& pilot = player->sceneObject().AddComponent<Autopilot>();
    pilot.mode = Autopilot::Mode::Flee;
    pilot.joystick = player->joystick;
    pilot.runToggle = FindObject("Run Toggle")->GetComponent<ToggleButtonInputUI>();

    // A slow hunter that always knows where the player is.
    SceneObject& monster = CreateObject("hunter");
    monster.tag = "NextBot";
    // Six units straight ahead, so the player has to turn round to get away.
    monster.transform().SetPosition(player->transform().position() + player->transform().forward() * 6.0f);
    auto& agent = monster.AddComponent<NavAgent>();
    agent.speed = 4.0f;
    float closest = 1e9f;
    // 1800 frames, half a minute at 60 a second. The destination is renewed before each frame, so
    // the hunter heads for where the player is now, not where it was.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        agent.SetDestination(player->transform().position());
        engine.Frame(TestWorld::FRAME);
        closest = std::min(closest, glm::distance(monster.transform().position(), player->transform().position()));
    }
    Trace::SetObserver(nullptr);
    EXPECT_EQ(MapObjectManager::instance->NumBot(), 0);
    EXPECT_NE(std::find(states.begin(), states.end(), "RUNNING"), states.end()) << "it ran when it could";
    EXPECT_GT(glm::distance(monster.transform().position(), player->transform().position()), 4.0f);
    // The final distance alone would miss a catch halfway through the chase, so the smallest one
    // is checked as well.
    EXPECT_GT(closest, 1.0f) << "never caught";
}

TEST_F(PlayerScenario, TheThirdPersonCameraStaysInsideMap3AtTheStart) {
    // The start faces into the school with the outer wall a couple of metres behind the player.
    ASSERT_TRUE(engine.LoadSceneNow("Map3"));
    SC_FPSController* player = SC_FPSController::instance.get();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->SwitchCam(), CamMode::CAM_TPS);
    // Gives the camera time to settle behind the player before its position is read.
    HeadlessLoop::Run(engine, 3.0, TestWorld::FRAME);

    const LevelData& level = *LevelLibrary::Get("Map3").value();
    const glm::vec3 at = player->tpsCam->transform().position();
    EXPECT_GT(at.x, level.bottomLeft.x);
    EXPECT_GT(at.z, level.bottomLeft.z);
    EXPECT_LT(at.x, level.topRight.x);
    EXPECT_LT(at.z, level.topRight.z);
    const glm::vec3 look = player->transform().position() + glm::vec3(0, 1, 0);
    // The ray runs from the camera to a point 1 above the player's position and stops there, so
    // walls beyond the player do not matter. Non-static colliders, such as a body in between, are
    // allowed.
    for (const RaycastHit& hit :
         PhysicsWorld::Current()->RaycastAll(at, look - at, glm::distance(at, look), 0xFFFFFFFFu, false)) {
        EXPECT_FALSE(hit.collider->isStatic) << "the camera looks through " << hit.sceneObject->name;
    }
}
