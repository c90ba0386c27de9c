/*
 * Answers screen queries from the InputSystem that Input::System() finds at each call; nothing is
 * cached, so the values follow the current world and its window changes.
 */
#include "engine/input/Screen.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace Engine {

int Screen::Width() {
    const InputSystem* system = Input::System();
    return system != nullptr ? system->ScreenSize().x : 0;
}

int Screen::Height() {
    const InputSystem* system = Input::System();
    return system != nullptr ? system->ScreenSize().y : 0;
}

RefreshRate Screen::CurrentRefreshRate() {
    const InputSystem* system = Input::System();
    return system != nullptr ? system->CurrentRefreshRate() : RefreshRate{};
}

}  // namespace Engine
