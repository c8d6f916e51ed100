/*
 * Maps each state to its spelled name; without a default, a value outside the enum leaves the
 * switch and yields an empty view.
 */
#include "game/player/CharacterState.h"

std::string_view CharacterStateName(CharacterState state) {
    switch (state) {
    case CharacterState::IDLE:
        return "IDLE";
    case CharacterState::WALKING:
        return "WALKING";
    case CharacterState::RUNNING:
        return "RUNNING";
    case CharacterState::DIE:
        return "DIE";
    }
    return {};
}
