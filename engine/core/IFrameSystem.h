#pragma once

namespace Engine {

/// A backend that takes part in the frame: physics, input, rendering, audio. The world calls
/// these hooks at fixed points of its frame (see World::Step).
class IFrameSystem {
public:
    virtual ~IFrameSystem() = default;
    /// Once per physics step, after the components' FixedUpdate.
    virtual void OnFixedStep(float /*stepSeconds*/) {}
    /// Before the updates: input and interface events.
    virtual void OnInput() {}
    /// After the late updates.
    virtual void OnRender() {}
    /// After the deferred destructions.
    virtual void OnFrameEnd() {}
};

}  // namespace Engine
