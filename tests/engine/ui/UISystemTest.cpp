/*
 * Checks which widget a finger or a screen point hits and which widget then receives the touch.
 * The tests build overlapping canvases and widgets, script fingers and run frames so that input
 * reaches the UISystem, then read the strings, counters and values that the widget callbacks
 * changed. Hit queries by position work straight from the scene, while queries by finger depend on
 * the touches of the current frame. The later tests cover callbacks that change the scene during
 * routing, system order and a paused app.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchButton.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// Taps `at` and returns the names of the buttons that clicked, in order.
std::string TapAndCollect(UITestWorld& world, glm::vec2 at, std::string& clicked) {
    // The button callbacks append to this same string, so the caller must pass the one they
    // captured. Clearing it first limits the result to this tap.
    clicked.clear();
    world.hand.Tap(at);
    world.Frames(2);
    return clicked;
}

} // namespace

TEST(PointerOverUI, CountsActiveEnabledRaycastTargetWidgetsOnly) {
    UITestWorld world;
    SceneObject& canvas = world.Canvas();
    // A bare full-screen element holds the others: layout only, never a hit by itself.
    SceneObject& hud = CreateObject("hud", &canvas.transform());
    hud.AddComponent<UIRect>();
    world.Add<Image>(hud, {{0, 0}, {100, 100}}, "image");
    // Each widget from here on is ruled out at a different level: the rect's hit flag, the object,
    // the widget component, the rect component and finally the whole canvas. They sit side by
    // side, so every query below tests one of them.
    world.Add<Button>(hud, {{100, 0}, {200, 100}}, "no hits").sceneObject().GetComponent<UIRect>()->raycastTarget =
        false;
    world.Add<Button>(hud, {{200, 0}, {300, 100}}, "inactive").sceneObject().SetActive(false);
    world.Add<Label>(hud, {{300, 0}, {400, 100}}, "disabled label").SetEnabled(false);
    world.Add<Label>(hud, {{400, 0}, {500, 100}}, "label").sceneObject().GetComponent<UIRect>()->SetEnabled(false);
    SceneObject& hidden = world.Canvas(0, "hidden canvas");
    world.Add<Image>(hidden, {{500, 0}, {600, 100}});
    hidden.SetActive(false);

    struct Case {
        glm::vec2 at;
        bool over;
        const char* what;
    };
    const Case cases[] = {
        {{50, 50}, true, "image"},           {{150, 50}, false, "raycastTarget off"},
        {{250, 50}, false, "inactive"},      {{350, 50}, false, "disabled widget"},
        {{450, 50}, false, "disabled rect"}, {{550, 50}, false, "inactive canvas"},
        {{640, 400}, false, "empty screen"},
    };
    for (const Case& c : cases) {
        // Asked by position, with no touch down and before a frame has run.
        EXPECT_EQ(UISystem::IsPointerOverUI(c.at), c.over) << c.what;
    }

    const int overImage = world.hand.Press({50, 50});
    const int overNothing = world.hand.Press({640, 400});
    world.Frame();
    EXPECT_TRUE(UISystem::IsPointerOverUI(overImage));
    EXPECT_FALSE(UISystem::IsPointerOverUI(overNothing));
    // The overload for fingers takes the id that Press returned; an id that matches no touch gives
    // false.
    EXPECT_FALSE(UISystem::IsPointerOverUI(42)) << "no such finger";
}

TEST(PointerOverUI, ATouchBeganOverUIStaysSoWhereverItSlides) {
    UITestWorld world;
    world.Add<Button>(world.Canvas(), {{100, 100}, {200, 200}});
    const int look = world.hand.Press({600, 150});
    const int press = world.hand.Press({150, 150});
    world.Frame();
    world.hand.MoveTo(look, {150, 150});
    world.hand.MoveTo(press, {600, 150});
    world.Frame();
    // IsPointerOverUI goes by where the finger is now, TouchBeganOverUI by where it was pressed.
    // The two fingers swap places, so the answers are opposite for each.
    EXPECT_TRUE(UISystem::IsPointerOverUI(look));
    EXPECT_FALSE(UISystem::TouchBeganOverUI(look)) << "a camera drag crossing a button";
    EXPECT_FALSE(UISystem::IsPointerOverUI(press));
    EXPECT_TRUE(UISystem::TouchBeganOverUI(press));
    world.hand.Release(press);
    world.Frame();
    // The touch is still known in the frame that reports its end, so code reacting to the release
    // can ask about it. One frame later it is forgotten.
    EXPECT_TRUE(UISystem::TouchBeganOverUI(press)) << "also in the frame it ends";
    world.Frame();
    EXPECT_FALSE(UISystem::TouchBeganOverUI(press));
}

TEST(TouchRouting, TheTopmostWidgetTakesTheTouch) {
    UITestWorld world;
    std::string clicked;
    auto button = [&](SceneObject& parent, Rect r, const std::string& name) -> Button& {
        auto& b = world.Add<Button>(parent, r, name);
        // The name is captured by value because the callback outlives this call, and the argument
        // is a temporary string made from a literal.
        b.onClick.Subscribe([&clicked, name] { clicked += name + ";"; });
        return b;
    };
    // Made first, drawn last: sortingOrder decides, not creation order.
    SceneObject& top = world.Canvas(5, "top");
    SceneObject& bottom = world.Canvas(0, "bottom");
    button(top, {{100, 100}, {300, 300}}, "high");
    Button& low = button(bottom, {{0, 0}, {200, 200}}, "low");
    button(bottom, {{0, 0}, {50, 50}}, "later sibling");
    // Placed relative to low, whose corner is at (0, 0), so these numbers are also its screen
    // position.
    button(low.sceneObject(), {{150, 0}, {200, 50}}, "child");
    world.Add<Image>(bottom, {{0, 150}, {50, 200}}, "cover"); // blocks what is under it
    // A canvas inside another one sorts by its own order.
    SceneObject& nested = CreateObject("nested", &top.transform());
    // Nested in a canvas of order 5 but sorted by its own -1, which puts it below the bottom
    // canvas at 0.
    nested.AddComponent<Canvas>().sortingOrder = -1;
    button(nested, {{1000, 0}, {1100, 100}}, "nested");
    button(bottom, {{1000, 0}, {1100, 100}}, "under nested");

    // Here high (100..300) and low (0..200) overlap, and order 5 beats 0. Within one canvas a
    // later sibling beats an earlier one and a child beats its parent. The point (25, 175) lies on
    // low, but the image made after it takes the touch, and having no click handler gives an empty
    // result.
    EXPECT_EQ(TapAndCollect(world, {150, 150}, clicked), "high;");
    EXPECT_EQ(TapAndCollect(world, {25, 25}, clicked), "later sibling;");
    EXPECT_EQ(TapAndCollect(world, {175, 25}, clicked), "child;");
    EXPECT_EQ(TapAndCollect(world, {100, 75}, clicked), "low;");
    EXPECT_EQ(TapAndCollect(world, {25, 175}, clicked), "");
    EXPECT_EQ(TapAndCollect(world, {1050, 50}, clicked), "under nested;");
    // Changing the order or switching the canvas off affects the next tap, with nothing to
    // rebuild.
    bottom.GetComponent<Canvas>()->sortingOrder = 10;
    EXPECT_EQ(TapAndCollect(world, {150, 150}, clicked), "low;");
    bottom.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(TapAndCollect(world, {150, 150}, clicked), "high;");
}

TEST(TouchRouting, CallbacksMayDestroyAndBuildWidgetsMidRouting) {
    UITestWorld world;
    SceneObject& canvas = world.Canvas();
    std::string clicked;
    auto& quit = world.Add<Button>(canvas, {{0, 0}, {100, 100}}, "quit");
    auto& other = world.Add<Button>(canvas, {{100, 0}, {200, 100}}, "other");
    auto& stick = world.Add<Joystick>(canvas, {{200, 0}, {300, 100}}, "stick");
    auto& volume = world.Add<Slider>(canvas, {{300, 0}, {400, 100}}, "volume");
    other.onClick.Subscribe([&] { clicked += "other;"; });
    quit.onClick.Subscribe([&] {
        clicked += "quit;";
        // Destroys the button whose click is being delivered, as well as two widgets that other
        // fingers still hold in this same frame.
        Destroy(quit.sceneObject());
        Destroy(other.sceneObject());
        Destroy(stick.sceneObject());
        // A dialog under the next finger, which begins in this same frame.
        SceneObject& dialog = world.Canvas(1, "dialog");
        world.Add<Button>(dialog, {{300, 0}, {400, 100}}, "ok").onClick.Subscribe([&] { clicked += "ok;"; });
    });
    volume.onValueChanged.Subscribe([&](float) { volume.sceneObject().SetActive(false); });

    // Three fingers take hold of quit, other and stick. The next frame then brings everything at
    // once: the first release clicks quit, whose callback destroys the other two before the second
    // release and the stick's move are handled, and a new finger lands where the callback has just
    // put the dialog. So "other;" must not appear, and the new touch must go to ok rather than to
    // the slider below it.
    const int a = world.hand.Press({50, 50});
    const int b = world.hand.Press({150, 50});
    const int c = world.hand.Press({250, 50});
    world.Frame();
    world.hand.Release(a);
    world.hand.Release(b);
    world.hand.MoveBy(c, {10, 0});
    const int d = world.hand.Press({350, 50});
    world.Frame();
    world.hand.Release(d);
    world.hand.MoveBy(c, {10, 0});
    world.Frame();
    world.hand.Release(c);
    world.Frame();
    EXPECT_EQ(clicked, "quit;ok;");
    EXPECT_EQ(volume.value(), 0) << "the dialog took the touch";

    // The gone widgets are out of the way.
    const int e = world.hand.Press({50, 50});
    world.Frame();
    EXPECT_FALSE(UISystem::IsPointerOverUI(e));
    world.hand.Release(e);
    world.Frame();

    // A slider whose callback hides it stops getting its touch.
    Destroy(*FindObject("dialog"));
    world.Frame();
    // 25 px into a 100 px slider gives 0.25, and the change callback deactivates the slider. The
    // following move to 375 would give 0.75 if it were still delivered.
    const int f = world.hand.Press({325, 50});
    world.Frame();
    world.hand.MoveBy(f, {50, 0});
    world.Frame();
    world.hand.Release(f);
    world.Frame();
    EXPECT_EQ(volume.value(), 0.25f) << "set once, then hidden";
}

TEST(TouchRouting, AUISystemAheadOfTheInputRoutesNothingAndSaysSo) {
    TestWorld world;
    InputSystem input;
    UISystem ui;
    // Added in the wrong order on purpose, which is why this test assembles a plain TestWorld
    // itself.
    world.engine.AddSystem(ui);
    world.engine.AddSystem(input);
    SceneObject& canvas = CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    auto& r = CreateObject("jump", &canvas.transform()).AddComponent<UIRect>();
    r.sceneObject().AddComponent<TouchButton>().buttonName = "Jump";
    // Has to exist before the first frame to catch the message. Three frames run but one error is
    // expected, so it is not repeated every frame.
    LogCapture log;
    ScriptedInput(input).Press({10, 10});
    world.Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "before the UISystem"), 1);
    EXPECT_FALSE(TouchButton::GetButton("Jump"));
}

TEST(UIWhilePaused, AButtonOverThePausedGameStillClicksAndGetsEveryTouch) {
    // A full-screen ad pauses the app and is closed with its own button.
    UITestWorld world;
    SceneObject& ad = world.Canvas(100, "ad");
    int closes = 0;
    world.Add<Button>(ad, {{0, 0}, {200, 100}}, "close").onClick.Subscribe([&] { ++closes; });
    world.Frame();
    // The button was built and had a frame before the pause, so the tap tests input and routing
    // while paused. The hold is released at the end of the test with the same reason.
    world.engine.HoldPause(AppPause::FullScreenAd);
    world.hand.Tap({50, 50});
    world.Frames(2);
    EXPECT_EQ(closes, 1);
    world.hand.TapKey(Key::Escape);
    world.Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "keys are read while paused too";
    world.engine.ReleasePause(AppPause::FullScreenAd);
}
