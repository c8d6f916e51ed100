/*
 * Checks when buttons, touch buttons, sliders and toggles react to a touch, and what they report.
 * The tests place a widget on a canvas, script a finger or call the widget directly, and compare
 * the callbacks received with an exact count or list, so a missing or extra call fails. Touches
 * take effect when a frame runs, while SetValue and SetIsOn report during the call. Probe samples
 * the touch button from inside Update, where game code would read it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// Runs a function in every Update.
class Probe : public Component {
public:
    // Must be set before the next frame runs, since calling an empty std::function throws.
    std::function<void()> onUpdate;
    void Update() override { onUpdate(); }
};

// The centre of the 100..200 x 100..150 widgets used below, and a point outside them.
const glm::vec2 on{150, 125};
const glm::vec2 off{500, 500};

} // namespace

TEST(ButtonClick, OnlyATouchThatBeganAndEndedOnAnInteractableButtonClicks) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> path; // press at the first point, then one frame at each of the others
        bool cancel = false;
        bool interactable = true;
        int clicks;
    };
    // Leaving the button in mid-touch does not spoil the click; what counts is where the touch
    // began and where it ended. A cancelled touch does not click even though it is still on the
    // button.
    const Case cases[] = {
        {"tap", {on}, false, true, 1},           {"slid off and back", {on, off, on}, false, true, 1},
        {"slid off", {on, off}, false, true, 0}, {"began elsewhere", {off, on}, false, true, 0},
        {"cancelled", {on}, true, true, 0},      {"not interactable", {on}, false, false, 0},
    };
    for (const Case& c : cases) {
        UITestWorld world;
        auto& button = world.Add<Button>(world.Canvas(), {{100, 100}, {200, 150}});
        button.interactable = c.interactable;
        int clicks = 0;
        button.onClick.Subscribe([&] { ++clicks; });

        const int f = world.hand.Press(c.path.front());
        world.Frame();
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            world.hand.MoveTo(f, c.path[i]);
            world.Frame();
        }
        EXPECT_EQ(clicks, 0) << c.what << ": nothing before the touch ends";
        if (c.cancel) {
            world.hand.Cancel(f);
        } else {
            world.hand.Release(f);
        }
        world.Frame();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST(ButtonClick, ATouchOnTheButtonsOwnLabelClicksIt) {
    UITestWorld world;
    auto& button = world.Add<Button>(world.Canvas(), {{100, 100}, {200, 150}});
    // The label covers the whole button, so with raycastTarget on it is the label that is hit and
    // the click has to reach the button above it in the hierarchy. With it off the button is hit
    // directly. Each pass adds one click.
    auto& label = world.Add<Label>(button.sceneObject(), {{0, 0}, {100, 50}}, "caption");
    int clicks = 0;
    button.onClick.Subscribe([&] { ++clicks; });
    for (bool labelTakesHits : {true, false}) {
        label.sceneObject().GetComponent<UIRect>()->raycastTarget = labelTakesHits;
        world.hand.Tap(on);
        world.Frames(2);
    }
    EXPECT_EQ(clicks, 2);
}

TEST(TouchButtonPress, DownOnlyInTheFrameATouchBeganOnItOrAKeyPressedIt) {
    UITestWorld world;
    auto& jump = world.Add<TouchButton>(world.Canvas(), {{100, 100}, {200, 150}});
    jump.buttonName = "Jump";
    std::string seen; // per Update: 'D' down (and held), 'H' held, '.' neither
    auto& probe = CreateObject("probe").AddComponent<Probe>();
    probe.onUpdate = [&] {
        EXPECT_FALSE(TouchButton::GetButtonDown("Run"));
        // A '?' would mean down without held; no expected string contains it, so that combination
        // fails the test.
        seen += TouchButton::GetButtonDown("Jump") ? (TouchButton::GetButton("Jump") ? 'D' : '?')
                                                   : (TouchButton::GetButton("Jump") ? 'H' : '.');
    };

    const int f = world.hand.Press(on);
    world.Frames(3);
    world.hand.Release(f);
    world.Frame();
    // One letter per frame: down, held, held, then already up in the frame that handles the
    // release.
    EXPECT_EQ(seen, "DHH.");

    seen.clear();
    const int g = world.hand.Press(off);
    world.Frame();
    world.hand.MoveTo(g, on);
    world.Frame();
    world.hand.Release(g);
    EXPECT_EQ(seen, "..") << "a touch from elsewhere sliding onto it";

    seen.clear();
    TouchButton::PressByKey("Jump");
    world.Frames(2);
    jump.SetEnabled(false);
    // Pressed while disabled but enabled again before the next frame, so the press has to be
    // refused at the call, not when the state is read.
    jump.PressByKey();
    jump.SetEnabled(true);
    world.Frame();
    EXPECT_EQ(seen, "D..") << "a key press lasts one frame; a disabled button ignores it";
}

TEST(SliderDrag, SetsTheValueFromXWhileTheTouchThatBeganOnItLasts) {
    UITestWorld world;
    auto& slider = world.Add<Slider>(world.Canvas(), {{100, 0}, {300, 20}});
    slider.maxValue = 10;
    std::vector<float> changes;
    slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    // The slider spans x 100..300 for values 0..10: the press at 150 already sets 2.5, 250 gives
    // 7.5, and 1000 and -50 are clamped to 10 and 0.
    const int f = world.hand.Press({150, 10});
    world.Frame();
    world.hand.MoveTo(f, {250, 40}); // off the slider vertically: still its drag
    world.Frame();
    world.Frame(); // stationary: no change, no call
    world.hand.MoveTo(f, {1000, 10});
    world.Frame();
    world.hand.MoveTo(f, {-50, 10});
    world.Frame();
    world.hand.Release(f);
    world.Frame();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10, 0}));

    changes.clear();
    const int g = world.hand.Press({0, 10});
    world.Frame();
    world.hand.MoveTo(g, {200, 10});
    world.Frame();
    EXPECT_TRUE(changes.empty()) << "a touch from elsewhere";
    world.hand.Release(g);

    slider.wholeNumbers = true;
    const int h = world.hand.Press({155, 10}); // 2.75
    world.Frame();
    world.hand.Release(h);
    // Clamped to 10 and reported, so the SetValue(10) after it changes nothing and stays silent;
    // -1 is clamped to 0. With the touch at 2.75 rounded to 3, the list is 3, 10, 0.
    slider.SetValue(42);
    slider.SetValue(10);
    slider.SetValue(-1);
    EXPECT_EQ(changes, (std::vector<float>{3, 10, 0}));
    EXPECT_EQ(slider.value(), 0);
}

TEST(ToggleClick, FlipsAndReportsOnlyChanges) {
    UITestWorld world;
    auto& toggle = world.Add<Toggle>(world.Canvas(), {{100, 100}, {200, 150}});
    std::vector<bool> changes;
    toggle.onValueChanged.Subscribe([&](bool v) { changes.push_back(v); });
    world.hand.Tap(on);
    world.Frames(2);
    // The tap has already turned it on, so this must not be reported; the same holds for
    // SetIsOn(false) after the second tap.
    toggle.SetIsOn(true);
    world.hand.Tap(on);
    world.Frames(2);
    toggle.SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}
