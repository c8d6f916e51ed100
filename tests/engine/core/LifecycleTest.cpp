/*
 * Checks when component hooks run and how objects are created, found, switched off and destroyed.
 * A recording component writes each hook into one shared journal, and the tests compare that
 * journal whole or by the position of entries. Creation hooks run at once unless a batch holds
 * them back, while Start and the final destruction wait for a frame. Tests that list the journal
 * exactly therefore choose the frame length too, as it decides whether a physics step adds an
 * entry.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order of hooks across different objects can be read from it.
std::vector<std::string> journal;

// Writes every hook it sees into the journal, prefixed with its label.
class Recorder : public Component {
public:
    std::string label = "r";
    std::function<void(Recorder&)> onUpdate;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    // The entry is written before the callback runs, so an Update that throws is still in the
    // journal.
    void Update() override {
        Note("Update");
        if (onUpdate) {
            // Assigning to onUpdate destroys the callable it holds. Running a copy keeps the
            // executing one alive when the callback clears the member, as the spawner's does.
            auto fn = onUpdate; // may replace itself
            fn(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* hook) { journal.push_back(label + "." + hook); }
};

// Empty types for the lookups: a Sleepy also counts as an Idle, while nothing can derive from
// Sealed.
class Idle : public Component {};
class Sleepy : public Idle {};
class Sealed final : public Component {};

int CountOf(const std::string& entry) { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }

// An absent entry gives journal.size(), which compares greater than the index of any entry that is
// there.
std::size_t IndexOf(const std::string& entry) {
    return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
}

class Lifecycle : public ::testing::Test {
protected:
    // The journal outlives each test. SetUp runs after world is built, so it drops what earlier
    // tests left behind.
    void SetUp() override { journal.clear(); }
    TestWorld world;
};

} // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    auto& r = CreateObject("a").AddComponent<Recorder>();
    world.Frames(1, 0.02f); // exactly one physics step
    Destroy(r.sceneObject());
    // A frame of zero length carries out the destruction without another physics step, so
    // FixedUpdate stays at one entry.
    world.Frame(0.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, EveryCreationHookOfABatchRunsBeforeAnyStart) {
    Recorder* b = nullptr;
    {
        // While the batch lives, AddComponent runs no hooks. The labels set inside are therefore
        // in place before the first Note; outside a batch Awake would be noted as "r.Awake".
        ObjectBatch batch;
        auto& a = CreateObject("a").AddComponent<Recorder>();
        a.label = "a";
        b = &CreateObject("b").AddComponent<Recorder>();
        b->label = "b"; // set before its Awake: the batch holds it back
        EXPECT_TRUE(journal.empty());
    }
    world.Frame();
    EXPECT_LT(IndexOf("b.OnEnable"), IndexOf("a.Start"));
    EXPECT_LT(IndexOf("a.Awake"), IndexOf("b.Awake"));
    EXPECT_EQ(CountOf("b.Start"), 1);
}

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    auto& spawner = CreateObject("spawner").AddComponent<Recorder>();
    spawner.label = "s";
    spawner.onUpdate = [](Recorder& self) {
        // Clears the callback on its first run, so that the second frame does not make another
        // child.
        self.onUpdate = nullptr;
        ObjectBatch batch; // as a template does
        CreateObject("child").AddComponent<Recorder>().label = "c";
    };
    world.Frame();
    EXPECT_EQ(CountOf("c.Awake"), 1);
    EXPECT_EQ(CountOf("c.Update"), 0) << "no Update in the frame it was made";
    EXPECT_EQ(CountOf("c.LateUpdate"), 0) << "no LateUpdate before Start";
    world.Frame();
    EXPECT_LT(IndexOf("c.Start"), IndexOf("c.Update"));
}

TEST_F(Lifecycle, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    auto& r = CreateObject("a").AddComponent<Recorder>();
    // AddComponent has already run Awake and OnEnable by now, so disabling adds OnDisable. Start
    // was still waiting for a frame and stays due through the three that follow.
    r.SetEnabled(false);
    world.Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    journal.clear();
    r.SetEnabled(true);
    world.Frame(0.0f);
    // Awake is missing because it runs once in a component's life, while OnEnable comes again with
    // each enabling. The zero-length frame keeps FixedUpdate out.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndChildrenFollowParents) {
    SceneObject& parent = CreateObject("parent");
    // Switched off before the child gets its component, so not even Awake runs. The child's own
    // flag stays true; it is inactive through its parent.
    parent.SetActive(false);
    SceneObject& child = CreateObject("child", &parent.transform());
    child.AddComponent<Recorder>();
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    world.Frame();
    EXPECT_TRUE(journal.empty());
    parent.SetActive(true);
    // The hooks run inside SetActive, with no frame in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(journal.back(), "r.OnDisable");
}

TEST_F(Lifecycle, ThrowingHookIsLoggedWithItsNameAndTheFrameGoesOn) {
    LogCapture log;
    // Made before the good one, so an exception that broke off the round of updates would leave
    // good.Update short.
    auto& bad = CreateObject("Crasher").AddComponent<Recorder>();
    bad.label = "bad";
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    auto& good = CreateObject("b").AddComponent<Recorder>();
    good.label = "good";
    world.Frames(2);
    // Two entries for two frames: a component that throws is neither removed nor disabled. The
    // text includes the type's full name, so moving Recorder into another namespace changes it.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Update of (anonymous namespace)::Recorder on 'Crasher': boom"),
              2);
    EXPECT_EQ(CountOf("good.Update"), 2);
    EXPECT_EQ(CountOf("bad.LateUpdate"), 2);
}

TEST_F(Lifecycle, RefsEmptyAtTheEndOfTheFrameOfDestroyAndChildrenGoWithParents) {
    SceneObject& parent = CreateObject("parent");
    SceneObject& child = CreateObject("child", &parent.transform());
    auto& r = child.AddComponent<Recorder>();
    Ref<SceneObject> parentRef = parent;
    Ref<Recorder> childComponent = r;
    // Never assigned, to show that wasSet tells an emptied reference from one that was never set.
    Ref<Recorder> never;
    // Only the parent is destroyed here. The child and its component go with it, and parent, child
    // and r must not be used after the next frame.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    world.Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComponent);
    EXPECT_TRUE(childComponent.wasSet());
    EXPECT_FALSE(never.wasSet());
    EXPECT_EQ(CountOf("r.Update"), 0) << "a destroyed object takes no further part";
    EXPECT_EQ(CountOf("r.OnDestroy"), 1);
    EXPECT_EQ(FindObject("child"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    SceneObject& o = CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    o.AddComponent<Idle>();
    Destroy(r);
    world.Frame();
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(o.GetComponent<Idle>(), nullptr);
    EXPECT_EQ(CountOf("r.OnDestroy"), 1);
    EXPECT_EQ(CountOf("r.Update"), 0);
}

TEST_F(Lifecycle, FindsByTypeTagAndNameSkipInactiveObjects) {
    SceneObject& a = CreateObject("a");
    a.tag = "Player";
    a.AddComponent<Idle>();
    SceneObject& b = CreateObject("b");
    b.AddComponent<Idle>();
    // The inactive object was made first, so a lookup that did not skip it would return its Idle
    // and not b's.
    a.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Idle>(), b.GetComponent<Idle>());
    EXPECT_EQ(FindObjectsOfType<Idle>().size(), 1u);
    EXPECT_EQ(FindWithTag("Player"), nullptr);
    a.SetActive(true);
    EXPECT_EQ(FindWithTag("Player"), &a);
    EXPECT_EQ(FindObject("b"), &b);
}

TEST_F(Lifecycle, ApplicationPauseReachesAwakeComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto& p = CreateObject("p").AddComponent<Pausable>();
    // No frame has run yet, so the component has had Awake but not Start, and the hook must reach
    // it all the same.
    world.engine.SetApplicationPaused(true);
    world.engine.SetApplicationPaused(false);
    EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
}

// Components are found by type the same way whether anything may derive from the type (a cast)
// or nothing can (a final type, found by comparing types): the first live one, derived ones
// included, a destroyed one never.
TEST_F(Lifecycle, GetComponentFindsTheFirstLiveOneOfTheTypeOrDerived) {
    SceneObject& o = CreateObject("o");
    auto& firstSealed = o.AddComponent<Sealed>();
    // Added before the plain Idle, so the first match for Idle is a derived one.
    auto& sleepy = o.AddComponent<Sleepy>();
    auto& secondSealed = o.AddComponent<Sealed>();
    auto& idle = o.AddComponent<Idle>();
    EXPECT_EQ(o.GetComponent<Sealed>(), &firstSealed);
    EXPECT_EQ(o.GetComponent<Idle>(), &sleepy) << "a derived one counts";
    EXPECT_EQ(o.GetComponents<Sealed>(), (std::vector<Sealed*>{&firstSealed, &secondSealed}));
    EXPECT_EQ(o.GetComponents<Idle>(), (std::vector<Idle*>{&sleepy, &idle}));
    // No frame follows, so both are still waiting to be removed. Lookups skip them already,
    // whereas a Ref stays set until the end of the frame.
    Destroy(firstSealed);
    Destroy(sleepy);
    EXPECT_EQ(o.GetComponent<Sealed>(), &secondSealed) << "a destroyed one is skipped at once";
    EXPECT_EQ(o.GetComponent<Idle>(), &idle);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(CreateObject("empty").GetComponent<Sealed>(), nullptr);
}
