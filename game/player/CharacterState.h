#pragma once

#include <string_view>

// The player's movement state; traces and logs spell it by name.
enum class CharacterState { IDLE = 0, WALKING = 1, RUNNING = 2, DIE = 3 };

// "IDLE", "WALKING", "RUNNING" or "DIE"; empty for a value outside the enum.
std::string_view CharacterStateName(CharacterState state);
