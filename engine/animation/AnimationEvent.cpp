#include "engine/animation/AnimationEvent.h"

#include <exception>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

int SendAnimationEvent(GameObject& object, const AnimationEvent& event) {
    // Handlers may add or destroy components, so the receivers are picked first.
    std::vector<std::pair<Handle<Component>, const MethodInfo*>> receivers;
    for (const auto& component : object.Components()) {
        if (const MethodInfo* method = component->GetType().FindMethod(event.MethodName)) {
            receivers.emplace_back(component.get(), method);
        }
    }
    if (receivers.empty()) {
        spdlog::warn("Animation: no component of '{}' has a method '{}' for the event at {} s",
                     object.Name(), event.MethodName, event.Time);
        return 0;
    }
    int called = 0;
    for (auto& [handle, method] : receivers) {
        Component* component = handle.Get();
        if (component == nullptr) {
            continue;
        }
        // A fault in one hook must not stop the animation or the frame.
        try {
            method->invoke(*component);
            ++called;
        } catch (const std::exception& error) {
            spdlog::error("Animation: '{}.{}' on '{}' failed: {}", component->GetType().Name(),
                          event.MethodName, object.Name(), error.what());
        }
    }
    return called;
}

}  // namespace Engine
