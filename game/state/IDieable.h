#pragma once

namespace engine {
class SceneObject;
}

// Something a nextbot can chase and kill: the player or an ally.
class IDieable {
public:
    virtual ~IDieable() = default;
    virtual bool IsDie() const = 0;
    virtual engine::SceneObject& GetSceneObject() = 0;
};
