#pragma once

#include <functional>

#include "game/state/FastSingleton.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class AllyController;

// Makes a HUD marker for every ally the manager spawns, as children of its own (full-screen) object.
class AllyIndicatorManager : public FastSingleton<AllyIndicatorManager> {
public:
    // Builds one marker (with an AllyBotIndicator) under the given parent.
    std::function<engine::SceneObject&(engine::Transform& parent)> markerTemplate;

    // Null when there is no template or it made no marker.
    class AllyBotIndicator* SpawnAllyIndicator(AllyController& ally);
};
