#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/PointerEvent.h"

namespace Engine {

/// A widget that takes touches (buttons, sliders, the joystick). The UI system gives a landing
/// finger to the topmost target under it, in draw order; that target then keeps the finger
/// (drags and the release) until it lifts, wherever it moves.
class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    /// True where the widget can be touched (canvas units).
    virtual bool HitTest(const glm::vec2& canvasPoint) const = 0;
    /// False while the widget is shown but not interactable: it still covers what lies below,
    /// but the finger does nothing.
    virtual bool AcceptsPointer() const = 0;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    /// `inside` tells whether the finger lifted over the widget; it is false when the touch was
    /// cancelled or the widget was hidden meanwhile.
    virtual void OnPointerUp(const PointerEvent& event, bool inside) = 0;
};

}  // namespace Engine
