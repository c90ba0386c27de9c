/*
 * Switches an element's object, flag and event together; neither method checks the current state,
 * so a repeated call raises its event again.
 */
#include "game/contracts/UIElement.h"

#include "engine/core/GameObject.h"

namespace ProjectGrimhalde {

void UIElement::Reflect(Engine::TypeBuilder<UIElement>& type) {
    type.Method("Enable", &UIElement::Enable).Method("Disable", &UIElement::Disable);
}

void UIElement::Enable() {
    GetGameObject().SetActive(true);
    _isEnabled = true;
    _enabled.Publish();
}

void UIElement::Disable() {
    _isEnabled = false;
    _disabled.Publish();
    GetGameObject().SetActive(false);
}

}  // namespace ProjectGrimhalde
