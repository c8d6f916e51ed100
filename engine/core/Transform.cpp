/*
 * Stores each pose relative to the parent and works out world values on demand by recursing up the
 * parent chain. No world value is cached, so moving a parent needs no update of its children, and
 * a read costs more the deeper the object sits. World setters convert through the parent into
 * local fields. SetParent changes both ends of the link, may rebuild the local pose, and then
 * notifies the owner.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// fmod keeps the sign of its input: -30 stays -30 and becomes 330, while 725 becomes 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) {
        d += 360.0f;
    }
    // Values a hair under 360 come from rounding; read them as 0.
    return d >= 359.9999f ? 0.0f : d;
}

} // namespace

glm::vec3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    // rotation() puts the parent on the left, so its inverse goes on the left too. Normalizing
    // keeps rounding errors from building up.
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // Scale, then rotation, then offset, matching localToWorldMatrix; InverseTransformPoint undoes
    // them in reverse, starting from the topmost parent.
    glm::vec3 p = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    glm::vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = glm::inverse(_localRotation) * (p - _localPosition);
    // An axis scaled to 0 cannot be undone, so its coordinate reads as 0 instead of infinity or
    // NaN.
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::toMat4(_localRotation) *
                      glm::scale(glm::mat4(1.0f), _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    float len = glm::length(dir);
    if (len < 1e-6f) {
        return;
    }
    dir /= len;
    glm::vec3 up = worldUp;
    // With up almost parallel to dir, their cross product is near zero and has no usable
    // direction. Looking straight up therefore takes +z as up, and looking along z takes +x.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) {
        up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    // Columns are the object's right, up and forward axes in world space.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    // Up (0,1,0) and dir (0,0,1) give right (1,0,0) and this cross gives (0,1,0) back. Both inputs
    // are perpendicular unit vectors, so the result needs no normalizing.
    glm::vec3 trueUp = glm::cross(dir, right);
    glm::mat3 basis(right, trueUp, dir);
    SetRotation(glm::quat_cast(basis));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

// A transform counts as a child of itself, which lets SetParent refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // Such a link would close a loop, and the walks up the parent chain would not end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '" + _owner->name + "' under its own child '" + parent->_owner->name + "'");
        return;
    }
    // Read before the link changes, as these are computed through the old parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives 3. Where the parent's axis is 0, the
        // old world value is kept.
        auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Comes last because the owner reads the new parent to update its scene and active state.
    _owner->OnParentChanged();
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // In this product, column 2, row 1 is -sin x. Rounding can push it slightly past 1, where asin
    // gives NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y;
    float z;
    // Both arguments of each atan2 carry a factor cos x, which cancels out; near 90 degrees it
    // vanishes and the angles are lost.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll and yaw share one axis, so put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // At pitch 90, yaw 50 and roll 20 work against each other and read back as yaw 30, roll 0.
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

} // namespace engine
