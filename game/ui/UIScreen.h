#pragma once

#include "game/contracts/UIElement.h"

namespace ProjectGrimhalde {

/// Base of the full-screen panels: the pause, death and final screens.
class UIScreen : public UIElement {
    ENGINE_OBJECT(UIScreen, UIElement)
protected:
    UIScreen() = default;
};

}  // namespace ProjectGrimhalde
