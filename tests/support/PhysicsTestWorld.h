/*
 * Lets a test put static or moving shapes into a stepped physics world with one call. Box, Sphere
 * and Mover each hand their own shape settings to the private Make as a callback; Make creates and
 * places the object, applies the shared Options, then runs the callback. The constructor adds the
 * physics system first, so it is in the engine before any shape exists.
 */
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

// A TestWorld with a physics world, and shapes built with their fields set before they are enabled.
class PhysicsTestWorld : public TestWorld {
public:
    PhysicsTestWorld() { engine.AddSystem(physics); }

    struct Options {
        bool isStatic = true;
        bool isTrigger = false;
        int layer = 0;
        glm::vec3 eulerDegrees{0.0f};
    };

    engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size, Options options) {
        return Make<engine::BoxCollider>(name, position, options, [&](engine::BoxCollider& b) { b.size = size; });
    }
    // A separate overload, because a default argument of Options{} would need the nested struct's
    // member initialisers before the enclosing class is complete, which C++ does not allow.
    engine::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        return Box(name, position, size, Options{});
    }
    engine::SphereCollider& Sphere(const std::string& name, glm::vec3 position, float radius, Options options) {
        return Make<engine::SphereCollider>(name, position, options,
                                            [&](engine::SphereCollider& s) { s.radius = radius; });
    }
    // Feet at `feet`; not static, whatever the defaults say.
    engine::CharacterMover& Mover(const std::string& name, glm::vec3 feet) {
        // Options{false} changes isStatic alone; isTrigger, layer and eulerDegrees keep their
        // defaults.
        return Make<engine::CharacterMover>(name, feet, Options{false}, [](engine::CharacterMover&) {});
    }
    // A floor whose top is y = 0.
    engine::BoxCollider& Floor() { return Box("floor", {0, -0.5f, 0}, {200, 1, 200}); }

    // One physics step per frame.
    void Step() { Frame(engine::Time::fixedDeltaTime); }
    void Steps(int n) { Frames(n, engine::Time::fixedDeltaTime); }

    engine::PhysicsWorld physics;

private:
    template <typename T, typename F> T& Make(const std::string& name, glm::vec3 position, Options options, F&& setUp) {
        // Opened before the object exists and closed on return, after setUp: enabling waits for
        // that, so the component comes up with its final size, layer and flags.
        engine::ObjectBatch batch;
        engine::SceneObject& o = engine::CreateObject(name);
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(options.eulerDegrees);
        T& c = o.AddComponent<T>();
        c.isStatic = options.isStatic;
        c.isTrigger = options.isTrigger;
        c.layer = options.layer;
        setUp(c);
        return c;
    }
};
