#pragma once

#include <cstdint>

#include "engine/physics/BodyId.h"

namespace Engine {

/// One body found by an overlap query.
struct OverlapHit {
    BodyId Body;
    uint64_t UserData = 0;
};

}  // namespace Engine
