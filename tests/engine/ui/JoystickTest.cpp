/*
 * Presses, drags and releases scripted fingers on one on-screen stick and checks the direction it
 * reports. The tests move fingers through world.hand, run a frame so the stick receives the
 * change, then compare both axes and the vector with the expected value. Calls made on the stick
 * itself, such as SetKeyboardDirection and SetEnabled, are checked at once, with no frame in
 * between.
 */
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "support/UITestWorld.h"

using namespace engine;

namespace {

// A 200 x 100 stick centred on (200, 150): full deflection 50 px from the centre.
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() : stick(world.Add<Joystick>(world.Canvas(), {{100, 100}, {300, 200}}, "stick")) {}

    // Declared before stick because members are initialised in declaration order and stick is
    // built from world.
    UITestWorld world;
    Joystick& stick;
};

void ExpectDirection(const Joystick& j, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(j.Horizontal(), expected.x, 1e-4f) << what;
    EXPECT_NEAR(j.Vertical(), expected.y, 1e-4f) << what;
    EXPECT_NEAR(j.Direction().x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(j.Direction().y, expected.y, 1e-4f) << what;
}

} // namespace

TEST_F(JoystickTest, DeflectionIsScaledClampedAndDeadZoned) {
    const float diagonal = 1.0f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        float handleRange, deadZone;
        glm::vec2 touch, expected;
    };
    // Deflection is the offset from the centre over 50 px times handleRange, so at range 2 a 50 px
    // offset gives 0.5. The corner touch gives (0.8, 0.8), longer than 1, and is scaled back to
    // the unit circle. With a dead zone of 0.3, (0.2, -0.1) has length 0.22 and reads as zero,
    // while 0.4 is reported unchanged, not rescaled from the zone's edge.
    const Case cases[] = {
        {"centre", 1, 0, {200, 150}, {0, 0}},
        {"half right", 1, 0, {225, 150}, {0.5f, 0}},
        {"full down at the short side's edge", 1, 0, {200, 100}, {0, -1}},
        {"past full along the long side", 1, 0, {299, 150}, {1, 0}},
        {"corner clamped to the unit circle", 1, 0, {240, 190}, {diagonal, diagonal}},
        {"wider range", 2, 0, {250, 150}, {0.5f, 0}},
        {"inside the dead zone", 1, 0.3f, {210, 145}, {0, 0}},
        {"outside the dead zone", 1, 0.3f, {220, 150}, {0.4f, 0}},
    };
    for (const Case& c : cases) {
        stick.handleRange = c.handleRange;
        stick.deadZone = c.deadZone;
        const int f = world.hand.Press(c.touch);
        world.Frame();
        ExpectDirection(stick, c.expected, c.what);
        world.hand.Release(f);
        world.Frame();
        ExpectDirection(stick, {0, 0}, c.what);
    }
}

TEST_F(JoystickTest, FollowsOnlyTheTouchThatBeganOnIt) {
    const int passer = world.hand.Press({50, 150});
    world.Frame();
    world.hand.MoveTo(passer, {250, 150});
    world.Frame();
    EXPECT_FALSE(stick.isDriven()) << "a touch from elsewhere sliding over it";
    ExpectDirection(stick, {0, 0}, "passer");

    const int driver = world.hand.Press({200, 150});
    world.Frame();
    world.hand.MoveTo(driver, {200, 175});
    world.Frame();
    ExpectDirection(stick, {0, 0.5f}, "driver");
    world.hand.MoveTo(driver, {900, 150});
    const int second = world.hand.Press({150, 150});
    world.Frame();
    ExpectDirection(stick, {1, 0}, "followed off the stick; a second touch on it is ignored");

    world.hand.Release(driver);
    world.Frame();
    ExpectDirection(stick, {0, 0}, "released");
    // This finger is still down and began on the stick, but while another was driving it, so it
    // stays ignored after the driver lifts.
    world.hand.MoveTo(second, {120, 120});
    world.Frame();
    ExpectDirection(stick, {0, 0}, "the second touch does not take over");
}

TEST_F(JoystickTest, KeyboardDirectionCountsWhileNoTouchDrivesIt) {
    const float diagonal = 1.0f / std::sqrt(2.0f);
    stick.SetKeyboardDirection({1, 1});
    ExpectDirection(stick, {diagonal, diagonal}, "two keys");

    const int f = world.hand.Press({200, 125});
    world.Frame();
    ExpectDirection(stick, {0, -0.5f}, "the touch wins");
    world.hand.Release(f);
    world.Frame();
    ExpectDirection(stick, {diagonal, diagonal}, "keys again");
    // Clears the keys so that the zero expected below cannot be hidden by a keyboard direction.
    stick.SetKeyboardDirection({0, 0});

    // Switched off mid-drag: back to rest, and the old touch does not pick it up again.
    const int g = world.hand.Press({250, 150});
    world.Frame();
    stick.SetEnabled(false);
    ExpectDirection(stick, {0, 0}, "disabled");
    stick.SetEnabled(true);
    world.hand.MoveTo(g, {225, 150});
    world.Frame();
    ExpectDirection(stick, {0, 0}, "enabled again");
}
