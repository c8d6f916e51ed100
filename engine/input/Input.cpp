/*
 * Answers every query from what the current InputSystem last committed, looking that system up
 * anew on each call, so no input is kept here. A missing system or a key outside its table reads
 * as no input; only GetTouch throws.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// Gives touches() something to return by reference when there is no system.
const std::vector<Touch> noTouches;

} // namespace

int Input::touchCount() {
    return static_cast<int>(touches().size());
}

const Touch& Input::GetTouch(int index) {
    const std::vector<Touch>& list = touches();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " with " +
                                std::to_string(list.size()) + " touches");
    }
    return list[static_cast<std::size_t>(index)];
}

// The reference is into the system's own list, which the next BeginFrame clears and refills, so
// copy what must outlast the frame.
const std::vector<Touch>& Input::touches() {
    InputSystem* system = InputSystem::Current();
    return system ? system->_touches : noTouches;
}

bool Input::GetKeyDown(Key key) {
    InputSystem* system = InputSystem::Current();
    const InputSystem::KeyState* state = system ? system->StateOf(key) : nullptr;
    return state && state->down;
}

bool Input::GetKey(Key key) {
    InputSystem* system = InputSystem::Current();
    const InputSystem::KeyState* state = system ? system->StateOf(key) : nullptr;
    return state && state->held;
}

bool Input::GetKeyUp(Key key) {
    InputSystem* system = InputSystem::Current();
    const InputSystem::KeyState* state = system ? system->StateOf(key) : nullptr;
    return state && state->up;
}

} // namespace engine
