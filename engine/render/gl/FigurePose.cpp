#include "engine/render/gl/FigurePose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::gl {

namespace {

constexpr float TWO_PI = 6.2831853f;
const glm::vec3 X_AXIS(1, 0, 0);
const glm::vec3 Z_AXIS(0, 0, 1);

// A box of `size` hanging from `pivot` (its top centre), swung by `pitch` about x and `roll` about z.
glm::mat4 Limb(glm::vec3 pivot, glm::vec3 size, float pitch, float roll) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivot);
    m = glm::rotate(m, roll, Z_AXIS);
    m = glm::rotate(m, pitch, X_AXIS);
    m = glm::translate(m, glm::vec3(0, -size.y * 0.5f, 0));
    return glm::scale(m, size);
}

glm::mat4 Block(glm::vec3 center, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), center), size);
}

} // namespace

FigurePose::Motion FigurePose::MotionOf(std::string_view stateName, const CharacterFigure::MotionStates& states) {
    if (stateName.empty()) {
        return Motion::Idle;
    }
    if (stateName == states.walk) {
        return Motion::Walk;
    }
    if (stateName == states.run) {
        return Motion::Run;
    }
    if (stateName == states.die) {
        return Motion::Die;
    }
    return Motion::Idle;
}

std::array<glm::mat4, FigurePose::PartCount> FigurePose::Build(Motion motion, float time, float height) {
    const float h = std::max(height, 0.01f);
    float swing = 0.0f;  // legs and arms, radians
    float lean = 0.0f;   // the upper body forward
    float bob = 0.0f;    // the body up and down
    float breath = 0.0f; // idle chest and arms
    if (motion == Motion::Walk || motion == Motion::Run) {
        const bool run = motion == Motion::Run;
        const float phase = TWO_PI * (run ? 2.6f : 1.6f) * time;
        swing = (run ? 0.95f : 0.5f) * std::sin(phase);
        lean = run ? 0.18f : 0.04f;
        bob = (run ? 0.03f : 0.015f) * h * std::abs(std::cos(phase));
    } else if (motion == Motion::Idle) {
        breath = std::sin(TWO_PI * 0.3f * time);
    }

    const float hipY = 0.47f * h;
    const glm::vec3 leg(0.12f * h, hipY, 0.12f * h);
    const glm::vec3 torso(0.3f * h, 0.33f * h * (1.0f + 0.015f * breath), 0.15f * h);
    const glm::vec3 head(0.19f * h);
    const glm::vec3 arm(0.09f * h, 0.36f * h, 0.09f * h);

    // The upper body turns about the hips when leaning.
    glm::mat4 upper = glm::translate(glm::mat4(1.0f), glm::vec3(0, hipY + bob, 0));
    upper = glm::rotate(upper, lean, X_AXIS);
    const float shoulderY = torso.y - 0.03f * h;
    const float shoulderX = torso.x * 0.5f + arm.x * 0.5f + 0.005f * h;
    const float armRoll = 0.05f + 0.03f * breath;

    std::array<glm::mat4, PartCount> parts;
    parts[Torso] = upper * Block({0, torso.y * 0.5f, 0}, torso);
    parts[Head] = upper * Block({0, torso.y + 0.01f * h + head.y * 0.5f, 0}, head);
    parts[LeftArm] = upper * Limb({-shoulderX, shoulderY, 0}, arm, swing, -armRoll);
    parts[RightArm] = upper * Limb({shoulderX, shoulderY, 0}, arm, -swing, armRoll);
    const glm::mat4 hips = glm::translate(glm::mat4(1.0f), glm::vec3(0, bob, 0));
    parts[LeftLeg] = hips * Limb({-0.07f * h, hipY, 0}, leg, -swing, 0.0f);
    parts[RightLeg] = hips * Limb({0.07f * h, hipY, 0}, leg, swing, 0.0f);
    // Chest and face: just in front of the head, which sticks out further than the torso.
    const float panelBottom = 0.05f * h;
    const float panelHeight = torso.y + 0.01f * h + head.y - panelBottom;
    parts[FrontPanel] =
        upper * glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, panelBottom, head.z * 0.5f + 0.004f * h)),
                           glm::vec3(torso.x * 0.9f, panelHeight, 1.0f));

    if (motion == Motion::Die) {
        // Over onto the back about the heels, lifted so the back rests on the floor.
        const float t = std::clamp(time / 0.5f, 0.0f, 1.0f);
        const float fall = t * t * (3.0f - 2.0f * t);
        glm::mat4 down = glm::translate(glm::mat4(1.0f), glm::vec3(0, fall * torso.z * 0.5f, -0.06f * h * fall));
        down = glm::rotate(down, -1.5707963f * fall, X_AXIS);
        for (glm::mat4& p : parts) {
            p = down * p;
        }
    }
    return parts;
}

} // namespace engine::gl
