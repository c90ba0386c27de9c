/*
 * Stores an object's pose as local values relative to its parent and works out the world pose on
 * demand. Setters turn world values into local ones through the parent, then take a fresh stamp.
 * Reads of world position, rotation and matrix compare the newest stamp along the parent chain
 * with the one their cached value was computed at, and recompute through the parent when the two
 * differ. Code that writes a local value or the parent must therefore call Touch, or this
 * transform and its descendants keep serving old poses.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

void Transform::Reflect(TypeBuilder<Transform>& type) {
    type.Field("position", &Transform::_localPosition)
        .Field("rotation", &Transform::_localRotation)
        .Field("scale", &Transform::_localScale);
}

glm::vec3 Transform::Position() const {
    if (_parent == nullptr) {
        return _localPosition;
    }
    const uint64_t stamp = PoseStamp();
    if (stamp != _worldPositionStamp) {
        _worldPosition = _parent->TransformPoint(_localPosition);
        _worldPositionStamp = stamp;
    }
    return _worldPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    // Undoes the parent's full matrix, scale included: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 is stored as local x = 2.
    _localPosition = _parent != nullptr ? _parent->InverseTransformPoint(position) : position;
    Touch();
}

glm::quat Transform::Rotation() const {
    if (_parent == nullptr) {
        return _localRotation;
    }
    const uint64_t stamp = PoseStamp();
    if (stamp != _worldRotationStamp) {
        // Normalised at each level so that rounding errors do not build up along a deep chain.
        _worldRotation = glm::normalize(_parent->Rotation() * _localRotation);
        _worldRotationStamp = stamp;
    }
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    const glm::quat normalized = glm::normalize(rotation);
    // The world rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 90 degrees about Y, a world turn of 120 about Y is stored as 30.
    _localRotation = _parent != nullptr
                         ? glm::normalize(glm::inverse(_parent->Rotation()) * normalized)
                         : normalized;
    Touch();
}

glm::vec3 Transform::EulerAngles() const {
    return Math::QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Math::EulerToQuat(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
    return Math::QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = Math::EulerToQuat(degrees);
    Touch();
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so under a rotated,
// unevenly scaled parent it only approximates what the matrix does.
glm::vec3 Transform::LossyScale() const {
    return _parent != nullptr ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * Math::Forward;
}
glm::vec3 Transform::Right() const {
    return Rotation() * Math::Right;
}
glm::vec3 Transform::Up() const {
    return Rotation() * Math::Up;
}

// A delta multiplied on the right turns about the object's own axes, one on the left about the
// world axes. The world case goes through SetRotation, which converts the result back to local.
void Transform::Rotate(const glm::vec3& degrees, Space relativeTo) {
    const glm::quat delta = Math::EulerToQuat(degrees);
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * delta);
        Touch();
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (relativeTo == Space::Self) {
        _localRotation = glm::normalize(_localRotation * delta);
        Touch();
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    SetRotation(Math::TurnToward(Rotation(), worldTarget - Position(), worldUp));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return Rotation() * localDirection;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::mat4 Transform::LocalMatrix() const {
    // Applies right to left: scale, rotate, translate. Unrotated, with scale 2 and position x = 5,
    // a point at x = 1 lands at x = 7.
    return glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
           glm::scale(glm::mat4(1.0f), _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const uint64_t stamp = PoseStamp();
    if (stamp != _worldMatrixStamp) {
        _worldMatrix =
            _parent != nullptr ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        _worldMatrixStamp = stamp;
    }
    return _worldMatrix;
}

uint64_t Transform::PoseStamp() const {
    uint64_t stamp = _stamp;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
        stamp = std::max(stamp, t->_stamp);
    }
    return stamp;
}

// The first stamp is 1, so the caches' initial 0 never matches and the first read computes.
uint64_t Transform::NextStamp() {
    // Atomic only so that worlds on different threads (tests) may share the clock.
    static std::atomic<uint64_t> clock{0};
    return clock.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A transform counts as its own child here, which lets SetParent refuse itself as well as its
// descendants; a loop would keep PoseStamp and Root walking forever.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        spdlog::error("cannot put '{}' under its own descendant '{}'", Name(), parent->Name());
        return;
    }
    // The world pose must be read before the link changes, because all three reads go through
    // _parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    if (_parent != nullptr) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    Touch();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides by the parent's size and puts its sign back: world scale 6 under a parent scale
        // of -2 gives 6 / 2 * -1 = -3. The floor of 1e-6 keeps the division finite.
        const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
        _localScale =
            worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
        Touch();
    }
    // Comes last, so the object sees the new link and the final local values; an unchanged or
    // refused parent does not reach it.
    GetGameObject().OnParentChanged();
}

// Matches one path segment per level among direct children. Siblings may share a name: for "a/b",
// a child "a" without a "b" is passed over and the next "a" is tried.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->Name() == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            if (Transform* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
