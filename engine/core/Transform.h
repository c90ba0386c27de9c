#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Engine {

enum class Space { Self, World };

/// Position, rotation and scale of a scene object, and its place in the hierarchy. Every
/// object has exactly one, as its first component. Axes: +Z forward, +X right, +Y up.
class Transform final : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    static void Reflect(TypeBuilder<Transform>& type);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position) {
        _localPosition = position;
        Touch();
    }
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation) {
        _localRotation = rotation;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale) {
        _localScale = scale;
        Touch();
    }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    /// Rotates by Euler angles (degrees) about the local axes (Space::Self) or the world axes.
    void Rotate(const glm::vec3& degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    /// Turns the forward axis to `worldTarget`; a target at the object's own position keeps the
    /// rotation it has.
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& worldDirection) const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 LocalMatrix() const;

    Transform* Parent() const { return _parent; }
    /// Re-parents this transform; with `worldPositionStays` the world pose is kept, otherwise
    /// the local values are kept. A null parent makes it a root of its scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    /// A descendant by a path of names separated by '/', or nullptr.
    Transform* Find(std::string_view path) const;

    /// Moves on whenever the local values or the parent of this transform or of an ancestor
    /// change: an unchanged stamp means an unchanged world pose, without computing it.
    uint64_t PoseStamp() const;

private:
    friend class GameObject;
    friend class World;

    /// Notes a change of this transform's own values or parent.
    void Touch() { _stamp = NextStamp(); }
    static uint64_t NextStamp();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // Stamps come from one increasing clock, so an ancestor's change shows as a larger maximum
    // along the chain.
    uint64_t _stamp = NextStamp();
    // The world pose as of the pose stamps it was computed at.
    mutable glm::mat4 _worldMatrix{1.0f};
    mutable uint64_t _worldMatrixStamp = 0;
    mutable glm::vec3 _worldPosition{0.0f};
    mutable uint64_t _worldPositionStamp = 0;
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable uint64_t _worldRotationStamp = 0;
};

}  // namespace Engine
