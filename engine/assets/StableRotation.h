#pragma once

#include <glm/gtc/quaternion.hpp>

namespace Engine {

/// Float normalisation is not idempotent: normalising a unit quaternion again may move its last
/// bits, and some values alternate for ever. For rotations to survive load -> dump -> load
/// unchanged, the loader stores the same representative for every value on one such cycle.
namespace StableRotation {

/// The value to hand to `Transform::SetLocalRotation` (which normalises) so that the stored
/// rotation is the representative of `rotation`'s cycle, and stays so on every later reload.
glm::quat PreImage(const glm::quat& rotation);

}  // namespace StableRotation
}  // namespace Engine
