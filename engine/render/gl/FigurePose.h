#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <string_view>

#include "engine/render/CharacterFigure.h"

namespace engine::gl {

// The parts of a character figure in its own space (feet at the origin, facing +z) for a motion at
// a time into it. Each part is a unit box placed by its matrix, except the front panel, a unit quad
// facing +z (x -0.5..0.5, y 0..1).
class FigurePose {
public:
    enum class Motion { Idle, Walk, Run, Die };
    enum Part { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg, FrontPanel, PartCount };

    // The motion whose state name in `states` is `stateName`; anything else (and no animator) is idle.
    static Motion MotionOf(std::string_view stateName, const CharacterFigure::MotionStates& states);
    // `time` is seconds into the motion (the animator's state time). A dying figure falls onto its
    // back over half a second and stays there.
    static std::array<glm::mat4, PartCount> Build(Motion motion, float time, float height);
};

} // namespace engine::gl
