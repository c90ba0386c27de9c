#pragma once

namespace Engine {
class Transform;
}

namespace ProjectGrimhalde {

/// The player as the screens see him: where he is. Found on creation by the overlays that
/// measure him against the ghost, so the HUD does not depend on the player's own classes.
class IPlayerPresence {
public:
    virtual ~IPlayerPresence() = default;
    virtual Engine::Transform& PresenceTransform() const = 0;
};

}  // namespace ProjectGrimhalde
