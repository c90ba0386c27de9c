#pragma once

#include "engine/core/Event.h"

namespace Engine {
class Transform;
}

namespace ProjectGrimhalde {

/// The ghost as the screens see her: when she comes and goes, and where she is. The overlays
/// find her through this on creation, so the HUD does not depend on the ghost's own classes.
class IGhostPresence {
public:
    virtual ~IGhostPresence() = default;
    virtual Engine::Event<>& AppearedEvent() = 0;
    /// Raised by every disappearance, also when she was already gone.
    virtual Engine::Event<>& DisappearedEvent() = 0;
    virtual Engine::Transform& PresenceTransform() const = 0;
};

}  // namespace ProjectGrimhalde
