#pragma once

#include <functional>

namespace Engine {
class Component;
}

/// Something the player can pick up (the keys, the flashlight). Declared outside the game's
/// namespace, as the rest of the game names it that way.
class IPickupable {
public:
    virtual ~IPickupable() = default;
    /// Picks the object up; `onPickup`, when given, receives the component picked up.
    virtual void Pickup(const std::function<void(Engine::Component&)>& onPickup) = 0;
};
