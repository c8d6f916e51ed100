#pragma once

#include <utility>

#include "engine/platform/bridge/PlatformBridge.h"

namespace engine::bridge {

// Releases its handle when it goes out of scope, so an error part-way through a sequence of calls
// leaks no handle.
class LocalRef {
public:
    LocalRef(PlatformBridge& bridge, Handle handle) : _bridge(bridge), _handle(handle) {}
    ~LocalRef() { _bridge.Release(_handle); }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    Handle get() const { return _handle; }
    explicit operator bool() const { return static_cast<bool>(_handle); }
    // Gives the handle up without releasing it.
    Handle Take() { return std::exchange(_handle, Handle{}); }

private:
    PlatformBridge& _bridge;
    Handle _handle;
};

} // namespace engine::bridge
