/*
 * Converts between Euler angles and quaternions, builds look rotations, and steps or wraps values.
 * EulerToQuat and QuatToEuler must keep the same axis order, or a round trip would change the
 * rotation. LookRotation and TurnToward share one test for a zero direction and differ in what
 * they return for it.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/euler_angles.hpp>

namespace Engine::Math {
namespace {

float Normalize360(float degrees) {
    // The remainder keeps the sign of its input: -450 leaves -90, which then becomes 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative angle can land exactly on 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Quaternion products act from right to left, so the Z turn comes first.
    return glm::angleAxis(r.y, Up) * glm::angleAxis(r.x, Right) * glm::angleAxis(r.z, Forward);
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Normalize360(glm::degrees(x)), Normalize360(glm::degrees(y)),
            Normalize360(glm::degrees(z))};
}

namespace {

bool IsZeroDirection(const glm::vec3& direction) {
    // Compares the squared length, so a direction shorter than about 1e-6 counts as zero.
    return glm::dot(direction, direction) < 1e-12f;
}

}  // namespace

glm::quat TurnToward(const glm::quat& current, const glm::vec3& direction, const glm::vec3& up) {
    return IsZeroDirection(direction) ? current : LookRotation(direction, up);
}

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (IsZeroDirection(direction)) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 forward = glm::normalize(direction);
    glm::vec3 right = glm::cross(up, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Looking straight along `up`: any right axis perpendicular to forward will do.
        right = glm::cross(std::abs(forward.x) < 0.9f ? Right : Forward, forward);
        // With forward at +Y, X cross Y gave Z, and Y cross Z now gives X, so right ends up as +X.
        right = glm::cross(forward, right);
    }
    right = glm::normalize(right);
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative step, where it prevents a division by zero.
    if (distance <= maxDistanceDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistanceDelta;
}

float WrapAngle(float degrees) {
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    // 190 is shifted to 370, leaves 10 and returns -170. A remainder of 0 is lifted to 360, so 180
    // and -180 both return 180.
    if (wrapped <= 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped - 180.0f;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace Engine::Math
