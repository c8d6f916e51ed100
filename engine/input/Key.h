#pragma once

namespace engine {

// The keys the game reads. Escape is also the back key of a phone. Count is not a key: it sizes tables.
enum class Key {
    Escape,
    Space,
    Enter,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    F1,
    F2,
    F3,
    F4,
    C,
    J,
    T,
    F11,
    Backquote,
    R,
    Count
};

} // namespace engine
