#pragma once

#include <string>

namespace Engine {

class GameObject;

/// A moment of a clip at which a named method (declared in a component's Reflect) is called on
/// every component of the animated object that has it.
struct AnimationEvent {
    float Time = 0.0f;
    std::string MethodName;
};

/// Calls `event`'s method on every component of `object` that declares it, in component order.
/// Returns how many were called; none is logged as a warning (the clip names a missing hook).
int SendAnimationEvent(GameObject& object, const AnimationEvent& event);

}  // namespace Engine
