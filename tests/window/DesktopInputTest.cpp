/*
 * Feeds hand-made SDL events to DesktopInput and checks what the game sees: touches, keys,
 * on-screen controls and pauses. Events go in through Feed or Handle, and Frame then applies the
 * keyboard and steps the engine, so Input shows their effect after the next Frame. Pauses are the
 * exception: they reach the engine as soon as the event is handled. Window and finger positions
 * count from the top left, while the game's count in drawable pixels from the bottom left.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/DesktopInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"
#include "support/TestWorld.h"
#include "support/UITestWorld.h"

using namespace engine;
using Request = DesktopInput::Request;

namespace {

// Builds a left-button or motion event in window units. `which` separates a real mouse from the
// copies SDL makes of touches, marked SDL_TOUCH_MOUSEID. SDL_Event is a union, so the motion and
// button fields are filled in separate branches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        // The left button is marked as held in each motion event, even where a test has pressed
        // nothing, so a hover that makes no touch shows that the press event is what starts one.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// `x` and `y` are fractions of the window, 0 to 1 from the top left, as SDL reports fingers.
// `device` can be SDL_MOUSE_TOUCHID to play the copy SDL makes of a mouse press.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `repeat` is non-zero for the presses the system sends while a key is held down.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Records each pause call in order, so a test can catch a doubled or missing one as well as a
// wrong value.
class PauseCounter : public Component {
public:
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

// A 1280 x 720 drawable behind a window of half as many units (a high-DPI display).
class DesktopInputTest : public ::testing::Test {
protected:
    // Each window unit is two drawable pixels, so a mouse at (100, 60) becomes (200, 720 - 120) =
    // (200, 600). With equal sizes a forgotten scale would go unnoticed.
    DesktopInputTest() { desktop.SetWindowSize({640, 360}, {1280, 720}); }
    // Both sizes are static and outlive the fixture, so they are set to a known value for the
    // tests that follow.
    ~DesktopInputTest() override {
        Input::SetScreenSize({1280, 720});
        Camera::screenSize = {1280, 720};
    }

    // Also checks that the event asks nothing of the window. Events that do, such as F11 or quit,
    // are passed to Handle directly.
    void Feed(const SDL_Event& e) { EXPECT_EQ(desktop.Handle(e), Request::None); }
    // The keyboard goes to the joystick and buttons before the engine steps, so that held keys
    // count in this very frame.
    void Frame() {
        desktop.ApplyKeyboard();
        world.Frame();
    }
    static void ExpectTouch(int index, int id, glm::vec2 position, TouchPhase phase, const char* what) {
        // Stops this helper before it reads a touch that is not there; the test itself carries on.
        ASSERT_LT(index, Input::touchCount()) << what;
        const Touch& t = Input::GetTouch(index);
        EXPECT_EQ(t.fingerId, id) << what;
        EXPECT_EQ(t.position, position) << what;
        EXPECT_EQ(t.phase, phase) << what;
    }

    UITestWorld world;
    DesktopInput desktop;
};

} // namespace

TEST_F(DesktopInputTest, MouseIsFingerZeroInDrawablePixelsFromTheBottomLeft) {
    EXPECT_EQ(Input::screenSize(), glm::vec2(1280, 720));
    EXPECT_EQ(Camera::screenSize, glm::vec2(1280, 720));

    Feed(Mouse(SDL_MOUSEMOTION, 10, 10));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0) << "a mouse moving with no button down touches nothing";

    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60));
    Frame();
    ExpectTouch(0, 0, {200, 600}, TouchPhase::Began, "down");
    // Ten units right and ten up the window become 20 pixels right and 20 up, since y is flipped
    // as well as doubled: 720 - 2 * 50 = 620.
    Feed(Mouse(SDL_MOUSEMOTION, 110, 50));
    Frame();
    ExpectTouch(0, 0, {220, 620}, TouchPhase::Moved, "drag");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 20));
    // A frame without events keeps the touch alive as Stationary, with its last position.
    Frame();
    ExpectTouch(0, 0, {220, 620}, TouchPhase::Stationary, "held");
    Feed(Mouse(SDL_MOUSEBUTTONUP, 110, 50));
    Frame();
    ExpectTouch(0, 0, {220, 620}, TouchPhase::Ended, "up");
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// Real fingers are numbered from 1, leaving 0 to the mouse, whatever ids SDL gives them: 77
// becomes 1 and 5 becomes 2. A finger at (0.25, 0.25) lands at (320, 540), three quarters of the
// way up.
TEST_F(DesktopInputTest, TouchFingersKeepTheirOwnIdsAndMadeUpEventsCountOnce) {
    Feed(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 160, 90, SDL_TOUCH_MOUSEID)); // SDL's copy of that touch
    Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.75f));
    Feed(Finger(SDL_FINGERDOWN, 1, 0.9f, 0.9f, SDL_MOUSE_TOUCHID)); // SDL's copy of a mouse press
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    ExpectTouch(0, 1, {320, 540}, TouchPhase::Began, "first finger");
    ExpectTouch(1, 2, {640, 180}, TouchPhase::Began, "second finger");

    Feed(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
    Feed(Mouse(SDL_MOUSEMOTION, 300, 200, SDL_TOUCH_MOUSEID));
    Feed(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    Frame();
    ExpectTouch(0, 1, {320, 540}, TouchPhase::Ended, "first lifted");
    ExpectTouch(1, 2, {640, 360}, TouchPhase::Moved, "second moved");

    // A new touch takes the lowest free id; the one still down keeps its own.
    Feed(Finger(SDL_FINGERDOWN, 78, 0.0f, 1.0f));
    Frame();
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // The index follows the order in which the touches went down, not the id: the held finger 2
    // comes first and the new finger, given the freed id 1, second. The second Frame has turned
    // its Began into Stationary.
    ExpectTouch(0, 2, {640, 360}, TouchPhase::Stationary, "second held");
    ExpectTouch(1, 1, {0, 0}, TouchPhase::Stationary, "third touch");
}

TEST_F(DesktopInputTest, KeysMapToTheGameKeysAndFullscreenHasItsOwnRequest) {
    // `reachesGame` and `request` are separate because a key can do both: F11 is seen by the game
    // and toggles fullscreen, while Alt+Enter toggles it and is kept from the game.
    struct Case {
        const char* what;
        SDL_Scancode code;
        Uint16 mod;
        Key key;
        bool reachesGame;
        Request request;
    };
    const Case cases[] = {
        {"Escape is the back key", SDL_SCANCODE_ESCAPE, KMOD_NONE, Key::Escape, true, Request::None},
        {"a phone's back key", SDL_SCANCODE_AC_BACK, KMOD_NONE, Key::Escape, true, Request::None},
        {"W", SDL_SCANCODE_W, KMOD_NONE, Key::W, true, Request::None},
        {"keypad enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, Key::Enter, true, Request::None},
        {"backquote", SDL_SCANCODE_GRAVE, KMOD_NONE, Key::Backquote, true, Request::None},
        {"Left Shift, the run key", SDL_SCANCODE_LSHIFT, KMOD_NONE, Key::LeftShift, true, Request::None},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, Key::F11, true, Request::ToggleFullscreen},
        {"Alt+Enter is no confirm", SDL_SCANCODE_RETURN, KMOD_LALT, Key::Enter, false, Request::ToggleFullscreen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desktop.Handle(KeyEvent(SDL_KEYDOWN, c.code, c.mod)), c.request) << c.what;
        Frame();
        EXPECT_EQ(Input::GetKeyDown(c.key), c.reachesGame) << c.what;
        // A repeated press asks for nothing, or holding F11 would flip the window back and forth.
        EXPECT_EQ(desktop.Handle(KeyEvent(SDL_KEYDOWN, c.code, c.mod, 1)), Request::None) << c.what << " repeat";
        // Each key is released before the next case, so several scancodes can share one game key,
        // as Escape and the phone's back key do.
        desktop.Handle(KeyEvent(SDL_KEYUP, c.code, c.mod));
        Frame();
        EXPECT_FALSE(Input::GetKey(c.key)) << c.what;
    }
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    // Quitting is handed back as a request for the caller to act on.
    EXPECT_EQ(desktop.Handle(quit), Request::Quit);
}

TEST_F(DesktopInputTest, KeyboardSteersTheJoystickAndPressesButtonsButATouchWins) {
    // The stick spans drawable pixels 100..300 x 100..200: centre (200, 150), full deflection 50 px.
    SceneObject& canvas = world.Canvas();
    Joystick& stick = world.Add<Joystick>(canvas, {{100, 100}, {300, 200}}, "stick");
    world.Add<TouchButton>(canvas, {{900, 100}, {1000, 200}}, "jump").buttonName = "Jump";
    desktop.BindKeyToButton(Key::Space, "Jump");
    // W and Right together give a direction of length one, so each axis is about 0.707 and running
    // diagonally is no faster than straight.
    const float diagonal = 1.0f / std::sqrt(2.0f);

    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    Frame();
    EXPECT_NEAR(stick.Horizontal(), diagonal, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), diagonal, 1e-4f);
    EXPECT_TRUE(TouchButton::GetButtonDown("Jump")) << "Space jumps";

    // A touch on the stick, 25 px left of its centre: (175, 150) is (0.1367, 0.7917) of the window.
    Feed(Finger(SDL_FINGERDOWN, 9, 175.0f / 1280.0f, 1.0f - 150.0f / 720.0f));
    Frame();
    EXPECT_NEAR(stick.Horizontal(), -0.5f, 1e-3f) << "the touch wins over the keys";
    EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-3f);
    // Space is still held, but a button counts as newly pressed for one frame only.
    EXPECT_FALSE(TouchButton::GetButtonDown("Jump"));

    // Lifts the finger and W in the same frame; Right is still held, so the stick goes from the
    // touch's half left to full right.
    Feed(Finger(SDL_FINGERUP, 9, 175.0f / 1280.0f, 1.0f - 150.0f / 720.0f));
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));
    Frame();
    EXPECT_NEAR(stick.Horizontal(), 1.0f, 1e-4f) << "keys again once the touch is gone";
    EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-4f);

    // Switched off while a key is held and back on after it is let go: no old direction left.
    stick.SetEnabled(false);
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Frame();
    stick.SetEnabled(true);
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
}

// Losing focus ends whatever was held, since the matching releases may go to another window. Both
// the lost focus and the minimising are reasons to pause, yet the game hears of one pause and one
// resume.
TEST_F(DesktopInputTest, LosingFocusCancelsTouchesAndKeysAndPausesTheAppOnce) {
    auto& counter = CreateObject("counter").AddComponent<PauseCounter>();
    SceneObject& canvas = world.Canvas();
    Joystick& stick = world.Add<Joystick>(canvas, {{100, 100}, {300, 200}}, "stick");
    Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D));
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    ASSERT_TRUE(Input::GetKey(Key::D));

    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Feed(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(world.engine.applicationPaused());
    Feed(Mouse(SDL_MOUSEMOTION, 50, 50)); // the button is still down, but the touch is over
    Frame();
    // The touch ends where it last was, (10, 10) in window units or (20, 700) in pixels; the
    // motion after the loss did not move it. This frame runs while paused, so input still reports
    // the cancelled touch and the released key.
    ExpectTouch(0, 0, {20, 700}, TouchPhase::Canceled, "cancelled");
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f)) << "the held key let go";
    // The late release belongs to a touch already cancelled and must not start or end another.
    Feed(Mouse(SDL_MOUSEBUTTONUP, 50, 50));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    // The two reasons are kept apart: restoring clears the minimised one, and the pause lasts
    // until focus returns too.
    EXPECT_TRUE(world.engine.applicationPaused()) << "still without focus";
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(world.engine.applicationPaused());
    EXPECT_EQ(counter.calls, (std::vector<bool>{true, false}));
}

TEST_F(DesktopInputTest, EachWayOfLeavingTheWindowHoldsTheWindowPauseAndNoGameFrameRunsMeanwhile) {
    // Adds a count of Update calls, which tells a frame the game ran from one it sat out.
    struct Counter : PauseCounter {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto& counter = CreateObject("counter").AddComponent<Counter>();
    // Runs a frame first so that the component is awake and updating before the counts are
    // compared.
    Frame();
    SDL_Event background;
    SDL_zero(background);
    background.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event foreground;
    SDL_zero(foreground);
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    // Pairs each way of leaving with the event that undoes it. A minimised window can also come
    // back maximised without a restored event, so both returns are covered.
    const struct {
        const char* what;
        SDL_Event leave;
        SDL_Event back;
    } cases[] = {
        {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"minimised, then maximised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)},
        {"the system's background", background, foreground},
    };
    for (const auto& c : cases) {
        counter.calls.clear();
        Feed(c.leave);
        // Being away is a state, not a tally: two leave events are undone by a single return,
        // which a counter would fail.
        Feed(c.leave); // told twice, as SDL may
        EXPECT_TRUE(world.engine.PauseHeld(AppPause::Window)) << c.what;
        const int updates = counter.updates;
        for (int i = 0; i < 5; ++i) {
            Frame();
        }
        EXPECT_EQ(counter.updates, updates) << c.what << ": no Update while paused";
        Feed(c.back);
        EXPECT_FALSE(world.engine.applicationPaused()) << c.what;
        Frame();
        // Exactly one Update for the one frame after the return: the five paused frames are not
        // made up for.
        EXPECT_EQ(counter.updates, updates + 1) << c.what;
        EXPECT_EQ(counter.calls, (std::vector<bool>{true, false})) << c.what;
    }
}

// The window and the ad hold the pause separately, and the engine stays paused while either does.
// The hold passes from the ad to the window in the middle without a gap, so the component hears a
// single pause and a single resume.
TEST_F(DesktopInputTest, TheWindowComingBackDoesNotEndAPauseAFullScreenAdHolds) {
    auto& counter = CreateObject("counter").AddComponent<PauseCounter>();
    world.engine.HoldPause(AppPause::FullScreenAd);
    Feed(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(world.engine.applicationPaused()) << "the ad still covers the game";
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    world.engine.ReleasePause(AppPause::FullScreenAd);
    EXPECT_TRUE(world.engine.applicationPaused()) << "the window has no focus";
    Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(world.engine.applicationPaused());
    EXPECT_EQ(counter.calls, (std::vector<bool>{true, false}));
}

// Builds DesktopInput before any engine, which the fixture cannot do since its world comes first.
// The lost focus is remembered in DesktopInput, a new engine knows nothing of it, and SyncPause
// carries it over; from then on events reach the engine directly.
TEST(DesktopInputSync, AWindowLeftBeforeTheEngineExistedPausesItWhenSynced) {
    DesktopInput early;
    early.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); // no engine yet
    TestWorld world;
    EXPECT_FALSE(world.engine.applicationPaused());
    early.SyncPause(); // as DesktopApp::Run does first
    EXPECT_TRUE(world.engine.PauseHeld(AppPause::Window));
    early.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(world.engine.applicationPaused());
}
