#pragma once

namespace Engine {

class Collider;

/// Implemented by components that want to hear when a collider enters a trigger. The physics
/// system calls it on the main thread, inside the physics step, once per entry: on the enabled
/// components of the trigger's object with the entering collider, and on those of the entering
/// object with the trigger.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
};

}  // namespace Engine
