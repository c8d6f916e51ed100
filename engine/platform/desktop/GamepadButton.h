#pragma once

namespace engine {

// A game controller's buttons by where they sit, not by what they are labelled: South is the
// lower of the four face buttons on any layout. Count is not a button: it sizes tables.
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

} // namespace engine
