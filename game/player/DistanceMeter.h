#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// Adds up how far its object travels over the ground, for run summaries.
class DistanceMeter : public engine::Component {
public:
    float distance = 0.0f;

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 _last{0.0f};
};
