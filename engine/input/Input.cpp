/*
 * Forwards static input queries to the current world's InputSystem. System() looks the world up
 * again on each call, so a change of world shows in the next query.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace Engine {

InputSystem* Input::System() {
    World* world = World::Current();
    return world != nullptr ? world->GetSystem<InputSystem>() : nullptr;
}

int Input::TouchCount() {
    const InputSystem* system = System();
    return system != nullptr ? system->TouchCount() : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* system = System();
    if (system == nullptr) {
        Touch empty;
        // A default Touch reads Began, so the phase is changed to keep callers from seeing a
        // landing.
        empty.Phase = TouchPhase::Canceled;
        return empty;
    }
    return system->GetTouch(index);
}

std::vector<Touch> Input::Touches() {
    const InputSystem* system = System();
    return system != nullptr ? system->Touches() : std::vector<Touch>{};
}

glm::vec2 Input::MovementAxes() {
    const InputSystem* system = System();
    return system != nullptr ? system->MovementAxes() : glm::vec2(0.0f);
}

}  // namespace Engine
