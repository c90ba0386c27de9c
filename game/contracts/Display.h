#pragma once

#include "game/contracts/UIElement.h"

namespace ProjectGrimhalde {

/// Base of the read-outs that live on the HUD: the inventory and the monologue line.
class Display : public UIElement {
    ENGINE_OBJECT(Display, UIElement)
protected:
    Display() = default;
};

}  // namespace ProjectGrimhalde
