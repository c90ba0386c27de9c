#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// A color as four floats from 0 to 1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

/// World axes: Y up, +Z forward, +X right. Euler angles are degrees, applied about Z, then X,
/// then Y, so a positive X angle tilts the forward axis down and a positive Y angle turns right.
namespace Math {

inline constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 Right{1.0f, 0.0f, 0.0f};

/// Rotation from Euler angles in degrees.
glm::quat EulerToQuat(const glm::vec3& degrees);
/// Euler angles in degrees, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

/// The rotation whose forward axis points along `direction` and whose up axis is as close to
/// `up` as possible. A zero direction gives the identity; prefer TurnToward for a turning object.
glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = Up);

/// The look rotation along `direction`, or `current` when the direction is (nearly) zero, so
/// that an object standing exactly on its target keeps facing where it faced.
glm::quat TurnToward(const glm::quat& current, const glm::vec3& direction,
                     const glm::vec3& up = Up);

/// Spherical interpolation; `t` is limited to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t);

/// Moves `current` towards `target` by at most `maxDistanceDelta`; never overshoots.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);

/// Wraps an angle in degrees into (-180, 180].
float WrapAngle(float degrees);

float Clamp01(float value);

}  // namespace Math
}  // namespace Engine
