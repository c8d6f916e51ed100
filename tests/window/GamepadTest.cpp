// A pad as SDL's game controller API sees one: SDL's virtual joystick with a controller's buttons
// and axes, driven by the test and read back through SDL's own events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/desktop/DesktopInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchButton.h"
#include "game/player/RunToggleKey.h"
#include "game/round/GameUIController.h"
#include "support/PlayerWorld.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// SDL's game controller subsystem for the life of a test, and virtual pads plugged into it.
class VirtualPads {
public:
    // A constructor cannot use gtest's fatal assertions, so a failed start is kept in ready for
    // the tests to assert. The hint is set before the subsystem starts.
    VirtualPads() {
        // No window has focus in a test; the pad must still be heard.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    // The pad is detached while the subsystem still runs. SDL counts its starts, so the quit is
    // made just for a start that succeeded.
    ~VirtualPads() {
        Unplug();
        if (ready) {
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        }
    }

    // Attaches a pad and opens it as a plain joystick, which gives the test a handle for setting
    // its state. The desktop input hears of the pad later, from the events that Pump passes on.
    // Returns false if either step fails. _joystick holds one pad, so call Unplug before plugging
    // in another.
    bool Plug() {
        SDL_VirtualJoystickDesc desc;
        // Fields that are not set below must be zero; for the optional callbacks that means none.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        // The pad's axes and buttons are numbered as in SDL's controller enums, so Axis and Button
        // can pass an enum value straight on as the index. The count is one more than the highest
        // button, the d-pad's right.
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            return false;
        }
        _joystick = SDL_JoystickOpen(index);
        return _joystick != nullptr;
    }
    // Does nothing without a pad, so the destructor can call it after a test has already
    // unplugged.
    void Unplug() {
        if (!_joystick) {
            return;
        }
        // The id has to be read before the joystick is closed. Detaching takes a device index, and
        // indexes shift as devices come and go, so the loop finds the current index by the id,
        // which stays the same.
        const SDL_JoystickID id = SDL_JoystickInstanceID(_joystick);
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
            }
        }
    }
    // The instance id, which SDL also puts into a removal event. Needs a plugged pad.
    SDL_JoystickID id() const { return SDL_JoystickInstanceID(_joystick); }
    // This just sets the value on the virtual pad; SDL turns it into an event at the next update,
    // so nothing is seen before Pump runs.
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(_joystick, axis, value); }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    // SDL reads the pad and queues its events; all of them go to the desktop input.
    static void Pump(DesktopInput& desktop) {
        // The update turns the values set on the pad into queued events. The loop then drains the
        // queue, so that no event is left over for a later frame.
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            desktop.Handle(e);
        }
    }

    bool ready = false;

private:
    SDL_Joystick* _joystick = nullptr;
};

constexpr Sint16 FULL = 32767;
// The range of Sint16 is not symmetric: the negative end reaches one step further than -FULL.
constexpr Sint16 FULL_UP = -32768;

// The pads outlive the desktop input, which lets go of its pads first.
class GamepadTest : public ::testing::Test {
protected:
    // The Pump delivers the event for the new pad, and the desktop input counts it from then on.
    // Each test of the fixture therefore starts with one connected pad.
    void SetUp() override {
        ASSERT_TRUE(pads.ready) << SDL_GetError();
        ASSERT_TRUE(pads.Plug()) << SDL_GetError();
        Pump();
        ASSERT_EQ(desktop.gamepadCount(), 1);
    }
    void Pump() { VirtualPads::Pump(desktop); }
    // The order matters: SDL's events reach the desktop input first, then its keys and sticks are
    // applied to the engine's input, and the world runs last so that it sees them in the same
    // frame.
    void Frame() {
        Pump();
        desktop.ApplyKeyboard();
        desktop.ApplyGamepad(TestWorld::FRAME);
        world.Frame();
    }
    // Finds the finger that the right stick drags, or null when there is none. The ids are
    // compared with >= because a drag that goes on at the screen's edge takes another id. The
    // pointer leads into the input's own list, so the tests ask again after each frame.
    static const Touch* LookTouch() {
        for (const Touch& t : Input::touches()) {
            if (t.fingerId >= DesktopInput::GAMEPAD_LOOK_FINGER) {
                return &t;
            }
        }
        return nullptr;
    }

    // The order of these members matters: they are destroyed in reverse, so desktop goes first and
    // pads last.
    VirtualPads pads;
    UITestWorld world;
    DesktopInput desktop;
};

} // namespace

TEST_F(GamepadTest, ButtonsPressTheirKeysAndTheGamesNamedButtons) {
    world.Add<TouchButton>(world.Canvas(), {{900, 100}, {1000, 200}}, "jump").buttonName = "Jump";
    desktop.BindGamepadButton(GamepadButton::South, "Jump");
    desktop.BindGamepadButtonToKey(GamepadButton::RightShoulder, Key::R);
    struct Case {
        const char* what;
        SDL_GameControllerButton button;
        Key key;
        bool jumps;
    };
    const Case cases[] = {
        {"Start pauses as Escape does", SDL_CONTROLLER_BUTTON_START, Key::Escape, false},
        {"Back is the back key", SDL_CONTROLLER_BUTTON_BACK, Key::Escape, false},
        {"East is the back key", SDL_CONTROLLER_BUTTON_B, Key::Escape, false},
        {"South confirms and jumps", SDL_CONTROLLER_BUTTON_A, Key::Enter, true},
        {"the pad's left is the arrow", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, false},
        {"the pad's up is the arrow", SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up, false},
        {"a shoulder presses the key it is bound to", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::R, false},
    };
    // Each case ends with the button up and a frame run. Three cases share Escape, and without
    // that release the next one would find the key already held and see no new press.
    for (const Case& c : cases) {
        pads.Button(c.button, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.what;
        // Compared with the case's flag, so the test also fails if a button other than South
        // jumps.
        EXPECT_EQ(TouchButton::GetButtonDown("Jump"), c.jumps) << c.what;
        Frame();
        EXPECT_TRUE(Input::GetKey(c.key)) << c.what << ": held while the button is";
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << c.what;
        pads.Button(c.button, false);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(c.key)) << c.what;
        EXPECT_FALSE(Input::GetKey(c.key)) << c.what;
    }
}

TEST_F(GamepadTest, AKeyHeldByTheKeyboardAndThePadIsReleasedByTheLastOfThem) {
    // The keyboard's events are made by hand and given straight to Handle, while the pad's go
    // through SDL. Both hold Escape before the first frame runs.
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    desktop.Handle(key);
    pads.Button(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    key.type = SDL_KEYUP;
    desktop.Handle(key);
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Escape)) << "the pad still holds it";
    pads.Button(SDL_CONTROLLER_BUTTON_START, false);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));

    // Two buttons on one key.
    pads.Button(SDL_CONTROLLER_BUTTON_START, true);
    pads.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    Frame();
    pads.Button(SDL_CONTROLLER_BUTTON_START, false);
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Escape)) << "Back still holds it";
    pads.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(GamepadTest, TheLeftStickSteersTheJoystickPastItsDeadZone) {
    Joystick& stick = world.Add<Joystick>(world.Canvas(), {{100, 100}, {300, 200}}, "stick");
    struct Case {
        const char* what;
        Sint16 x, y;
        glm::vec2 expected;
    };
    // The dead zone is 0.2 of the full push, and the remaining 0.8 is stretched over 0 to 1. Half
    // a push gives (0.5 - 0.2) / 0.8 = 0.375.
    const float stretchedHalf = (0.5f - 0.2f) / 0.8f;
    // In the dead zone case the push is about 0.18 long (5000 and 3000 out of 32767), just under
    // 0.2. In the corner case both axes are full, and the result is scaled back to length 1, about
    // 0.707 each, with y negative because the stick points down.
    const Case cases[] = {
        {"at rest", 0, 0, {0, 0}},
        {"inside the dead zone", 5000, -3000, {0, 0}},
        {"full right", FULL, 0, {1, 0}},
        {"full up (SDL's y points down)", 0, FULL_UP, {0, 1}},
        {"half left, stretched past the dead zone", -FULL / 2, 0, {-stretchedHalf, 0}},
        {"a corner, within the unit circle", FULL, FULL, {1.0f / std::sqrt(2.0f), -1.0f / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases) {
        pads.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        Frame();
        // The tolerance is needed because -FULL / 2 is -16383, slightly less than half a push.
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-3f) << c.what;
    }
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f)) << "let go: back to rest";
}

TEST_F(GamepadTest, TheRightStickDragsAFingerFromASpotWithoutUIAndLiftsItAtRest) {
    // A panel over the middle and the left of the screen: the drag must not begin on it.
    world.Add<Image>(world.Canvas(), {{0, 150}, {880, 450}}, "panel");
    // The speed is a share of the screen per second: 0.5 is 640 of the 1280 across, or about 10.67
    // in a frame of 1/60 second.
    desktop.gamepadLookSpeed = 0.5f;
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTX, FULL);
    Frame();
    const Touch* began = LookTouch();
    ASSERT_NE(began, nullptr);
    EXPECT_EQ(began->phase, TouchPhase::Began);
    EXPECT_FALSE(UISystem::IsPointerOverUI(began->position));
    EXPECT_FALSE(UISystem::TouchBeganOverUI(began->fingerId));
    EXPECT_LT(began->position.x, 640.0f) << "turning right, it starts with room on its right";
    // The id is copied because the touch list may change in the next frame.
    const int finger = began->fingerId;

    Frame();
    const Touch* moved = LookTouch();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->fingerId, finger);
    EXPECT_EQ(moved->phase, TouchPhase::Moved);
    EXPECT_NEAR(moved->deltaPosition.x, 0.5f * 1280.0f / 60.0f, 1e-3f) << "half a screen a second";
    EXPECT_NEAR(moved->deltaPosition.y, 0.0f, 1e-3f);

    // Up as well: the same share of the screen's height.
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTY, FULL_UP);
    Frame();
    ASSERT_NE(LookTouch(), nullptr);
    // Half of the height of 720 in a second is 6 a frame. SDL's up is negative, but the touch
    // moves towards positive y.
    EXPECT_NEAR(LookTouch()->deltaPosition.y, 0.5f * 720.0f / 60.0f, 1e-2f);
    EXPECT_NEAR(LookTouch()->deltaPosition.x, 0.0f, 1e-3f);

    // At the screen's edge the drag goes on with another finger.
    int fingers = 1;
    int lastFinger = finger;
    // At 6 a frame, 200 frames make 1200, more than the screen's height of 720, so one finger
    // cannot carry the whole drag.
    for (int i = 0; i < 200; ++i) {
        Frame();
        const Touch* t = LookTouch();
        // The drag has no gap: a look finger is listed in each frame, also in the one where the
        // fingers change.
        ASSERT_NE(t, nullptr) << "frame " << i;
        // The whole list is searched, since the old and the new finger may be in it together and
        // LookTouch gives just the first. Comparing with lastFinger keeps one finger from being
        // counted twice.
        for (const Touch& each : Input::touches()) {
            if (each.fingerId >= DesktopInput::GAMEPAD_LOOK_FINGER && each.phase == TouchPhase::Began &&
                each.fingerId != lastFinger) {
                ++fingers;
                lastFinger = each.fingerId;
            }
        }
    }
    EXPECT_GE(fingers, 2);

    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    // The first frame at rest may still list the finger as it lifts; after the second it must be
    // gone.
    Frame();
    Frame();
    EXPECT_EQ(LookTouch(), nullptr) << "the stick at rest: no finger";
}

TEST_F(GamepadTest, UnpluggingLetsGoOfWhatThePadHeldAndAPadPluggedInLaterWorks) {
    Joystick& stick = world.Add<Joystick>(world.Canvas(), {{100, 100}, {300, 200}}, "stick");
    // A key, the joystick and a look finger are all held at once, so the unplugging has each kind
    // of input to let go of.
    pads.Button(SDL_CONTROLLER_BUTTON_START, true);
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTX, FULL);
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTX, FULL);
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Escape));
    ASSERT_NE(LookTouch(), nullptr);
    ASSERT_NEAR(stick.Horizontal(), 1.0f, 1e-3f);

    // The pad goes away through SDL here, so the desktop input learns of it from the events of the
    // next frame.
    pads.Unplug();
    Frame();
    EXPECT_EQ(desktop.gamepadCount(), 0);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
    // The look finger gets one more frame than the key and the joystick, as its touch may still be
    // listed while it ends.
    Frame();
    EXPECT_EQ(LookTouch(), nullptr);

    // SDL gives the pad a new instance id, so it counts as another device than the one that left.
    ASSERT_TRUE(pads.Plug());
    Frame();
    EXPECT_EQ(desktop.gamepadCount(), 1);
    pads.Button(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "the new pad is heard";

    // Gone without a word about its buttons first (a pad's cable pulled mid-press may do that).
    SDL_Event removed;
    SDL_zero(removed);
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // For a removal, SDL's which field is the instance id, not the device index. The virtual pad
    // itself stays attached with Start still down.
    removed.cdevice.which = pads.id();
    desktop.Handle(removed);
    // Frame is not used because its Pump could bring further events from SDL. This way the release
    // can come from the removal event alone.
    desktop.ApplyKeyboard();
    world.Frame();
    EXPECT_EQ(desktop.gamepadCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Escape)) << "released with its pad";
}

TEST_F(GamepadTest, LosingFocusLetsGoOfThePadsButtonsAndSticks) {
    Joystick& stick = world.Add<Joystick>(world.Canvas(), {{100, 100}, {300, 200}}, "stick");
    pads.Button(SDL_CONTROLLER_BUTTON_A, true);
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTX, FULL);
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Enter));
    SDL_Event lost;
    SDL_zero(lost);
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The button and the stick are still pushed on the virtual pad. Neither Pump nor ApplyGamepad
    // runs after this, so the focus event itself has to cause the release.
    desktop.Handle(lost);
    desktop.ApplyKeyboard();
    world.Frame();
    EXPECT_FALSE(Input::GetKey(Key::Enter));
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
    EXPECT_EQ(desktop.gamepadCount(), 1) << "still connected";
}

// The game's player, driven by a pad only.
TEST(GamepadPlay, ThePadMovesLooksJumpsAndPauses) {
    // Declared before desktop, so that it is destroyed after it, as in the fixture.
    VirtualPads pads;
    ASSERT_TRUE(pads.ready) << SDL_GetError();
    PlayerWorld w;
    ASSERT_TRUE(w.error.empty()) << w.error;
    DesktopInput desktop;
    desktop.BindGamepadButton(GamepadButton::South, "Jump");
    for (GamepadButton shoulder : {GamepadButton::LeftShoulder, GamepadButton::RightShoulder}) {
        // Both shoulders press the same key, so a run switched on with one can be switched off
        // with the other.
        desktop.BindGamepadButtonToKey(shoulder, Key::R);
    }
    SceneObject& ui = CreateObject("round ui");
    SceneObject& pausePanel = CreateObject("pause panel");
    // Hidden from the start, so that its showing later is the sign of the pause.
    pausePanel.SetActive(false);
    ui.AddComponent<GameUIController>().pausePanel = pausePanel;
    ASSERT_TRUE(pads.Plug()) << SDL_GetError();
    // The same steps in the same order as the fixture's Frame, but they run the player's world.
    auto frame = [&] {
        VirtualPads::Pump(desktop);
        desktop.ApplyKeyboard();
        desktop.ApplyGamepad(TestWorld::FRAME);
        w.world.Frame();
    };
    w.Begin();
    // The pad was plugged in after the last Pump, so this frame is the first to report it.
    frame();
    ASSERT_EQ(desktop.gamepadCount(), 1);

    // Forward on the left stick: the player walks along +z, the way it faces.
    const glm::vec3 start = w.player->transform().position();
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, FULL_UP);
    // Sixty frames of 1/60 second make one second of walking.
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    const glm::vec3 walked = w.player->transform().position() - start;
    EXPECT_GT(walked.z, 1.0f);
    EXPECT_NEAR(walked.x, 0.0f, 0.05f);

    // A shoulder button switches the run on, and again off.
    EXPECT_FALSE(w.runToggle->isOn);
    // Down for one frame and up for the next, so the other shoulder then makes a new press of the
    // key they share.
    pads.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    frame();
    pads.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    frame();
    EXPECT_TRUE(w.runToggle->isOn);
    pads.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    frame();
    pads.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    frame();
    EXPECT_FALSE(w.runToggle->isOn);
    // A virtual axis keeps its value until it is set again, so without this the player would walk
    // on through the checks below.
    pads.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    // Right on the right stick turns the body right (towards +x) and up tilts the view up.
    const glm::vec3 forwardBefore = w.player->transform().forward();
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTX, FULL);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    const glm::vec3 forwardAfter = w.player->transform().forward();
    EXPECT_GT(forwardAfter.x, forwardBefore.x + 0.1f) << "turned right";
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTY, FULL_UP);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    // rotationX falls as the view tilts up, so the stick's up must bring it below -1.
    EXPECT_LT(w.player->rotationX, -1.0f) << "tilted up";
    pads.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    frame();

    // South jumps.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    // Read after 30 frames with the sticks at rest, so the height is that of a player who has
    // settled.
    const float ground = w.player->transform().position().y;
    pads.Button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    pads.Button(SDL_CONTROLLER_BUTTON_A, false);
    float highest = ground;
    // The highest point is tracked over 20 frames because the height at the end alone could miss
    // the top of the jump.
    for (int i = 0; i < 20; ++i) {
        frame();
        highest = std::max(highest, w.player->transform().position().y);
    }
    EXPECT_GT(highest, ground + 0.5f) << "jumped";

    // Start pauses.
    EXPECT_FALSE(pausePanel.activeSelf());
    pads.Button(SDL_CONTROLLER_BUTTON_START, true);
    frame();
    // The panel must show in the very frame in which the press arrives.
    EXPECT_TRUE(pausePanel.activeSelf());
    pads.Button(SDL_CONTROLLER_BUTTON_START, false);
    frame();
    // Lets go of the pads while SDL and the virtual pad are still there.
    desktop.CloseGamepads();
}
