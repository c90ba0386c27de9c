#pragma once

#include <cstdint>

#include "engine/physics/BodyId.h"

namespace Engine {

/// A body (or character controller) entered a trigger. Reported once per entry.
struct TriggerEnter {
    BodyId Trigger;
    BodyId Other;
    uint64_t TriggerUserData = 0;
    uint64_t OtherUserData = 0;
};

}  // namespace Engine
