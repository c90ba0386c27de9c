/*
 * Invokes the click listeners on a direct call or a completed press.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool Button::Click() {
    if (!AcceptsPointer()) {
        return false;
    }
    _onClick.Invoke();
    return true;
}

void Button::OnPointerUp(const PointerEvent& event, bool inside) {
    // Decided before the base handler runs, so its changes cannot affect the result.
    const bool clicked = pressed && inside && AcceptsPointer();
    Selectable::OnPointerUp(event, inside);
    if (clicked) {
        _onClick.Invoke();
    }
}

}  // namespace Engine
