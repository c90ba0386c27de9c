#pragma once

namespace Engine {

struct Collision;

/// Implemented by components that want to hear when a solid collider of their object starts
/// touching another solid collider. The physics system calls it on the main thread, inside the
/// physics step, once per contact start, on every enabled component of both objects.
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    /// `collision` names the other collider and is valid only during the call.
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

}  // namespace Engine
