#pragma once

#include <functional>

namespace Engine {
class Component;
}

namespace ProjectGrimhalde {

/// Called back by an interaction with the component that handled it.
using InteractionCallback = std::function<void(Engine::Component& handler)>;

/// Everything the interaction button can act on. Every implementation performs its own action
/// and calls `onInteraction` synchronously, inside Interact, at most once, and only when one was
/// given; some (the framed photo, scene exits) never call it.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact(const InteractionCallback& onInteraction) = 0;
};

}  // namespace ProjectGrimhalde
