/*
 * Drives scene loading through a TestWorld built from a short scene list, then checks what
 * survives, what is destroyed and what is announced. A queued load hands back an operation object
 * at once and swaps scenes in a later frame, so the tests request, look, run frames and look
 * again. LoadSceneNow answers directly with success or failure. Counter's tally is static and
 * outlives a world, so the tests that read it reset it first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Trace.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Each builder captures its marker by value because it runs after this function has returned.
// Position in the list is the build index: Menu is 0 and Level is 1.
std::vector<SceneManager::Entry> Levels() {
    auto level = [](std::string marker) {
        return [marker](Scene&) { CreateObject(marker).AddComponent<Counter>(); };
    };
    return {{"Menu", level("menu object")}, {"Level", level("level object")}};
}

} // namespace

TEST(Scenes, LoadByNameTakesEffectAtTheEndOfTheFrameAndKeepsMarkedObjects) {
    Counter::destroyed = 0;
    TestWorld world(Levels());
    std::vector<std::string> loaded;
    world.engine.scenes().sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
    std::vector<nlohmann::json> events;
    Trace::SetObserver([&](const nlohmann::json& e) { events.push_back(e); });

    SceneObject& kept = CreateObject("kept");
    SceneObject& keptChild = CreateObject("kept child", &kept.transform());
    DontDestroyOnLoad(kept);
    // A Ref reads as false once its object is destroyed, so it can still be tested after the load,
    // when a plain pointer would dangle.
    Ref<SceneObject> menuObject = FindObject("menu object");

    auto op = world.engine.scenes().LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(menuObject) << "nothing changes before the end of the frame";
    world.Frame();
    Trace::SetObserver(nullptr);

    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(menuObject);
    // One, not two: the menu object's Counter died, while the one on the new level object is
    // alive.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_EQ(world.engine.scenes().activeScene()->name(), "Level");
    EXPECT_EQ(world.engine.scenes().activeScene()->buildIndex(), 1);
    EXPECT_NE(FindObject("level object"), nullptr);
    EXPECT_EQ(FindObject("kept"), &kept);
    EXPECT_EQ(FindObject("kept child"), &keptChild);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "scene_loaded");
    EXPECT_EQ(events[0]["name"], "Level");
}

TEST(Scenes, LoadByPositionAndSlowLoads) {
    TestWorld world(Levels());
    // With three load frames the operation is still open after two, though it already reports some
    // progress, and the third completes it.
    world.engine.scenes().loadFrames = 3;
    auto op = world.engine.scenes().LoadScene(1);
    world.Frames(2);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.0f);
    world.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.engine.scenes().activeScene()->name(), "Level");
}

TEST(Scenes, UnknownScenesAreRefusedWithAnError) {
    TestWorld world(Levels());
    LogCapture log;
    EXPECT_EQ(world.engine.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(world.engine.scenes().LoadScene(7), nullptr);
    EXPECT_FALSE(world.engine.LoadSceneNow("Nowhere"));
    world.Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(world.engine.scenes().activeScene()->name(), "Menu");
}

TEST(Scenes, ABuildThatThrowsIsAFailedLoadThatLeavesNothingBehind) {
    Counter::destroyed = 0;
    auto broken = [](Scene&) {
        CreateObject("half built").AddComponent<Counter>();
        throw std::runtime_error("no floor");
    };
    // Menu has no builder, so no object of its own could be mistaken for a leftover of the broken
    // scene.
    TestWorld world({{"Menu", nullptr}, {"Broken", broken}});
    std::vector<std::string> loaded;
    world.engine.scenes().sceneLoaded.Subscribe([&](Scene& s) { loaded.push_back(s.name()); });
    LogCapture log;

    EXPECT_FALSE(world.engine.LoadSceneNow("Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception while building scene 'Broken': no floor"), 1);
    EXPECT_EQ(FindObject("half built"), nullptr);
    // The half-built object gets its OnDestroy call like any other, so components can release what
    // they took.
    EXPECT_EQ(Counter::destroyed, 1);
    EXPECT_TRUE(world.engine.scenes().activeScene()->objects().empty());

    auto op = world.engine.scenes().LoadSceneAsync("Broken");
    world.Frame();
    // A failed load still counts as done, so code waiting on isDone does not hang; it must read
    // failed to tell the outcome.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(loaded.empty()) << "a failed scene is not announced as loaded";
    EXPECT_TRUE(world.engine.LoadSceneNow("Menu"));
    EXPECT_EQ(loaded, std::vector<std::string>{"Menu"});
}

TEST(Scenes, OnlyRootObjectsCanBeKept) {
    TestWorld world(Levels());
    LogCapture log;
    SceneObject& parent = CreateObject("parent");
    SceneObject& child = CreateObject("child", &parent.transform());
    DontDestroyOnLoad(child);
    EXPECT_EQ(log.Count(LogLevel::Warning, "root objects"), 1);
    Ref<SceneObject> ref = child;
    world.engine.scenes().LoadSceneAsync("Level");
    world.Frame();
    EXPECT_FALSE(ref);
}
