#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/BodyId.h"

namespace Engine {

/// Two solid bodies started touching. Reported once per contact start.
struct CollisionBegin {
    BodyId A;
    BodyId B;
    uint64_t UserDataA = 0;
    uint64_t UserDataB = 0;
    glm::vec3 Point{0.0f};   ///< A world point of the contact.
    glm::vec3 Normal{0.0f};  ///< Unit contact normal pointing from B towards A.
};

}  // namespace Engine
