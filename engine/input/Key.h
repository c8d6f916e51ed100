#pragma once

namespace engine {

// The keys the game reads. Count is not a key: it sizes tables.
enum class Key { Escape, Space, Enter, W, A, S, D, Up, Down, Left, Right, LeftShift, F1, F2, F3, F4, C, J, Count };

} // namespace engine
