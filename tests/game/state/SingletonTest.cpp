/*
 * Checks two ways of keeping one instance of a component type: FastSingleton, where a late copy
 * loses only its component, and Singleton, where it loses its whole object. The tests build
 * objects in a TestWorld, run a frame after one is destroyed or turned away, and then read the
 * static accessors. Scene loads show when isDontDestroy keeps an instance alive.
 */
#include <gtest/gtest.h>

#include "game/state/FastSingleton.h"
#include "game/state/Singleton.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Manager : public FastSingleton<Manager> {};
class Service : public Singleton<Service> {};

std::vector<SceneManager::Entry> TwoScenes() { return {{"A", nullptr}, {"B", nullptr}}; }

// The load is asynchronous, so the frame is what lets B take over from the current scene.
void LoadB(TestWorld& world) {
    world.engine.scenes().LoadSceneAsync("B");
    world.Frame();
}

} // namespace

TEST(FastSingleton, FirstToWakeRegistersAndASecondLosesOnlyItsComponent) {
    TestWorld world;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    {
        ObjectBatch batch;
        first = &CreateObject("first");
        first->AddComponent<Manager>();
        second = &CreateObject("second");
        second->AddComponent<Manager>();
    }
    world.Frame();
    EXPECT_EQ(Manager::instance.get(), first->GetComponent<Manager>());
    EXPECT_TRUE(Manager::instantiated);
    EXPECT_EQ(second->GetComponent<Manager>(), nullptr);
    EXPECT_NE(FindObject("second"), nullptr) << "the object stays";

    Destroy(*first);
    world.Frame();
    EXPECT_FALSE(Manager::instance);
    EXPECT_FALSE(Manager::instantiated);
}

TEST(FastSingleton, KeptAcrossLoadsOnlyWhenAskedAndReplacedByTheNextScenesInstance) {
    TestWorld world(TwoScenes());
    {
        ObjectBatch batch;
        auto& kept = CreateObject("kept").AddComponent<Manager>();
        kept.isDontDestroy = true;
    }
    // A Ref turns false once its component is gone, so it can still be tested after the load,
    // where a plain reference would dangle.
    Ref<Manager> kept = Manager::instance;
    LoadB(world);
    EXPECT_TRUE(kept);
    EXPECT_EQ(Manager::instance, kept);

    Destroy(kept->sceneObject());
    world.Frame();
    CreateObject("next").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance->sceneObject().name, "next");
}

TEST(FastSingleton, InstanceSafeFindsOrCreatesAnObjectNamedAfterTheType) {
    TestWorld world;
    // The flag is static, so an earlier test could have left it set; clearing it makes this test
    // start as if there were no instance.
    Manager::instantiated = false;
    Manager* made = Manager::instanceSafe();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name, "(anonymous namespace)::Manager");
    EXPECT_EQ(Manager::instanceSafe(), made);
    // The second call has to find what the first one made, so there is one instance in total and
    // not one per call.
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
}

TEST(Singleton, SecondCopyLosesItsWholeObjectAndChildObjectsStayInTheirScene) {
    TestWorld world(TwoScenes());
    SceneObject& root = CreateObject("root");
    SceneObject& child = CreateObject("child", &root.transform());
    auto& service = child.AddComponent<Service>();
    service.isDontDestroy = true;
    EXPECT_TRUE(service.IsSingleton());
    EXPECT_EQ(Service::instance(), &service);

    Ref<SceneObject> copy = CreateObject("copy");
    copy->AddComponent<Service>();
    world.Frame();
    EXPECT_FALSE(copy) << "a second copy loses its whole object";

    Ref<Service> ref = service;
    LoadB(world);
    EXPECT_FALSE(ref) << "a child object is not kept, whatever isDontDestroy says";
    EXPECT_EQ(Service::instance(), nullptr) << "instance never creates one";
}

TEST(Singleton, RootInstanceWithDontDestroySurvivesLoads) {
    TestWorld world(TwoScenes());
    auto& service = CreateObject("svc").AddComponent<Service>();
    (void)service;
    {
        ObjectBatch batch;
        auto& kept = CreateObject("kept svc").AddComponent<Service>();
        // Asking to be kept doesn't help this copy against the instance that registered first.
        kept.isDontDestroy = true;
    }
    // The first one registered; the kept copy's object went away.
    world.Frame();
    EXPECT_EQ(FindObject("kept svc"), nullptr);
    // With the first instance gone the place is free, so the same setup now registers, and the
    // load can test a root object that is kept.
    Destroy(service.sceneObject());
    world.Frame();
    {
        ObjectBatch batch;
        auto& kept = CreateObject("kept svc").AddComponent<Service>();
        kept.isDontDestroy = true;
    }
    LoadB(world);
    ASSERT_NE(Service::instance(), nullptr);
    EXPECT_EQ(Service::instance()->sceneObject().name, "kept svc");
}
