#pragma once

#include <stdexcept>

namespace engine::bridge {

// An error raised on the far side of the bridge (an unknown class or method, a bad argument, a
// missing file), as the platform's own exceptions are. Callers that the design guards catch it.
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine::bridge
