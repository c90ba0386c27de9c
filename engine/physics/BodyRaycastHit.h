#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/BodyId.h"

namespace Engine {

/// The nearest body a ray met, as the backend reports it (the component-level hit is RaycastHit).
struct BodyRaycastHit {
    BodyId Body;
    uint64_t UserData = 0;
    glm::vec3 Point{0.0f};   ///< World position of the hit.
    glm::vec3 Normal{0.0f};  ///< Unit surface normal at the hit, facing the ray's origin.
    float Distance = 0.0f;   ///< Metres from the ray's origin.
};

}  // namespace Engine
