// The first-round tutorial as a player meets it: a fresh device opens the round frozen on page one,
// Next and OK are tapped on the screen, and only OK lets time run and stores that it was seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/hud/TutorialControl.h"
#include "game/hud/TutorialTemplate.h"
#include "game/round/GameUIController.h"
#include "game/round/RoundUITemplate.h"
#include "game/state/GameData.h"
#include "game/state/TimeFreeze.h"
#include "support/ServiceWorld.h"

namespace {

// A level's HUD with its controls, the round UI and the tutorial over them as a level builds
// them, the services ready for events, and a hand. The round starts on the first frame.
class TutorialWorld {
public:
    // Without a store the settings land in s.memoryStore, where the OK test reads the flag.
    // Passing a store lets two worlds share it like two rounds on one device.
    explicit TutorialWorld(engine::SettingsStore* store = nullptr) : s({}, false, store) {
        KorvaneSDK::korvaneStatus = KorvaneStatus::Ready;
        s.world.engine.AddSystem(input);
        s.world.engine.AddSystem(ui);
        engine::ObjectBatch batch;
        engine::SceneObject& hud = engine::CreateObject("HUD");
        hudCanvas = &hud.AddComponent<engine::Canvas>();
        controls = &engine::CreateObject("Controls", &hud.transform());
        round = RoundUITemplate::Spawn().GetComponent<GameUIController>();
        tutorial = &TutorialTemplate::Spawn(*round);
    }
    // The body runs before any member is destroyed, so the objects unload while input and ui still
    // exist. The time scale is static and is set back in case a test ends with the tutorial open.
    ~TutorialWorld() {
        s.world.engine.UnloadAll();
        engine::Time::SetTimeScale(1.0f);
    }

    void StartRound() { s.world.Frame(); }

    // A finger down and up on the button, as a person taps it.
    void Tap(const engine::Button* button) {
        ASSERT_TRUE(button);
        // Aiming at the rectangle on the screen sends the tap through the input and UI systems, so
        // a covered or misplaced button fails the test. The frames that follow run even while the
        // time scale is 0.
        hand.Tap(button->sceneObject().GetComponent<engine::UIRect>()->ScreenRect().center());
        s.world.Frames(2);
    }

    bool tutorialShown() const { return tutorial->tutorialCanvas->enabled(); }
    // Counts the events where a plain search would do for one, so that an event sent twice is
    // noticed.
    int tutorialEvents() const {
        const std::vector<std::string> sent = s.sent();
        return static_cast<int>(std::count(sent.begin(), sent.end(), std::string("first_close_tutorial")));
    }

    ServiceWorld s;
    engine::InputSystem input;
    engine::UISystem ui;
    // Built on `input`, which therefore has to be declared above it.
    engine::ScriptedInput hand{input};
    engine::Canvas* hudCanvas = nullptr;
    engine::SceneObject* controls = nullptr;
    GameUIController* round = nullptr;
    TutorialControl* tutorial = nullptr;
};

} // namespace

TEST(TutorialControl, OnlyAFreshDeviceOpensTheRoundFrozenOnThePageOne) {
    const struct {
        const char* store;
        bool hasFlag;
        int flag;
        bool opens;
    } cases[] = {
        {"fresh", false, 0, true},
        {"closed once", true, 1, false},
        {"any non-zero value", true, 7, false},
        {"zero stored", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        engine::SettingsStore store;
        // A fresh device has no entry at all, which is a different case from a stored 0, though
        // both open the tutorial. Any other value keeps it shut.
        if (c.hasFlag) {
            store.SetInt("FirstTimeEnter", c.flag);
        }
        TutorialWorld w(&store);
        w.StartRound();
        EXPECT_EQ(w.tutorial->isOpen(), c.opens);
        EXPECT_EQ(w.tutorialShown(), c.opens);
        EXPECT_EQ(w.hudCanvas->enabled(), !c.opens) << "the HUD is hidden behind the tutorial";
        EXPECT_EQ(engine::Time::timeScale(), c.opens ? 0.0f : 1.0f);
        EXPECT_TRUE(w.tutorial->tut1a->activeSelf());
        EXPECT_FALSE(w.tutorial->tut1b->activeSelf());
    }
}

TEST(TutorialControl, NextTurnsThePageAndOnlyOKStoresTheFlagLetsTimeRunAndSendsTheEventOnce) {
    TutorialWorld w;
    // The controls are hidden beforehand so that finding them active after OK proves that closing
    // the tutorial switched them on.
    w.controls->SetActive(false);
    w.StartRound();
    ASSERT_TRUE(w.tutorial->isOpen());
    const double frozenAt = engine::Time::time();
    bool invoked = false;
    // This callback is a probe for round time: it is due after 0.1 s, must not fire during the 2 s
    // step while frozen, and must fire in the 0.2 s step after OK.
    w.tutorial->Invoke([&] { invoked = true; }, 0.1f);

    w.Tap(w.tutorial->nextButton.get());
    EXPECT_FALSE(w.tutorial->tut1a->activeSelf());
    EXPECT_TRUE(w.tutorial->tut1b->activeSelf());
    EXPECT_TRUE(w.tutorial->isOpen());
    EXPECT_TRUE(GameData::IsFirstTimeEnter()) << "Next stores nothing";
    w.s.world.Step(2.0f);
    EXPECT_EQ(engine::Time::time(), frozenAt) << "the round clock stands still while it is open";
    EXPECT_FALSE(invoked);
    EXPECT_EQ(w.tutorialEvents(), 0);

    w.Tap(w.tutorial->okButton.get());
    EXPECT_FALSE(w.tutorial->isOpen());
    EXPECT_FALSE(GameData::IsFirstTimeEnter());
    EXPECT_EQ(w.s.memoryStore.GetInt("FirstTimeEnter"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(w.tutorial->sceneObject().activeSelf());
    EXPECT_FALSE(w.tutorialShown());
    EXPECT_TRUE(w.hudCanvas->enabled());
    EXPECT_TRUE(w.controls->activeSelf()) << "the controls come back with the HUD";
    w.s.world.Step(0.2f);
    EXPECT_TRUE(invoked) << "time runs again";
    EXPECT_GT(engine::Time::time(), frozenAt);
    EXPECT_EQ(w.tutorialEvents(), 1);
}

TEST(TutorialControl, TheSecondRoundOnTheDeviceShowsNoTutorialAndSendsNoEvent) {
    // The store outlives both worlds, and the inner block destroys the first before the second is
    // built, as when the game is left and started again.
    engine::SettingsStore store;
    {
        TutorialWorld first(&store);
        first.StartRound();
        first.Tap(first.tutorial->nextButton.get());
        first.Tap(first.tutorial->okButton.get());
        ASSERT_EQ(first.tutorialEvents(), 1);
    }
    TutorialWorld second(&store);
    second.StartRound();
    EXPECT_FALSE(second.tutorial->isOpen());
    EXPECT_FALSE(second.tutorialShown());
    EXPECT_TRUE(second.hudCanvas->enabled());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // A second of frames gives a late event time to show up before the count is taken.
    second.s.world.Step(1.0f);
    EXPECT_EQ(second.tutorialEvents(), 0);
}

TEST(TutorialControl, ClosingItLeavesTheRoundFrozenWhileAnotherFreezeHoldsIt) {
    TutorialWorld w;
    w.StartRound();
    ASSERT_TRUE(w.tutorial->isOpen());
    // A second hold on the clock beside the tutorial's own. Closing the tutorial gives up only its
    // own, so time runs again when the pause is released too.
    TimeFreeze pause;
    pause.Hold("pause");
    w.Tap(w.tutorial->nextButton.get());
    w.Tap(w.tutorial->okButton.get());
    EXPECT_FALSE(w.tutorial->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the pause still holds the round";
    pause.Release();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Quitting before OK (the level unloads with the tutorial open) frees the clock and stores
// nothing, so the next round shows the tutorial again.
TEST(TutorialControl, LeavingBeforeOKShowsItAgainNextRound) {
    engine::SettingsStore store;
    {
        TutorialWorld w(&store);
        w.StartRound();
        ASSERT_TRUE(w.tutorial->isOpen());
        w.Tap(w.tutorial->nextButton.get());
        // The unload is done by hand because the destructor of the world sets the time scale to 1
        // itself and would hide a clock left frozen.
        w.s.world.engine.UnloadAll();
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // A time scale of 1 alone could have been set directly. A count of 0 shows that the
        // tutorial gave its hold back.
        EXPECT_EQ(TimeFreeze::heldCount(), 0);
    }
    TutorialWorld again(&store);
    again.StartRound();
    EXPECT_TRUE(again.tutorial->isOpen());
    // Next had already turned to page two in the first world, so this shows that the page is not
    // remembered.
    EXPECT_TRUE(again.tutorial->tut1a->activeSelf()) << "from page one";
}
