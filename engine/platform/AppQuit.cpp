/*
 * Records a quit request for the frame loop to poll; repeats log nothing until Clear().
 */
#include "engine/platform/AppQuit.h"

#include "engine/core/Log.h"

namespace engine {

void AppQuit::Request() {
    if (!_requested) {
        Log::Info("quit requested");
    }
    _requested = true;
}

} // namespace engine
