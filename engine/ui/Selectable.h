#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/IPointerTarget.h"

namespace Engine {

class LayoutFrame;

/// Base of the controls a finger works (buttons, sliders): the interactable flag, the tint that
/// shows it (the control's whole subtree is drawn dimmed while it is not interactable, darker
/// while pressed), and hit testing over the control's frame (or the ellipse inside it).
class Selectable : public Component, public IPointerTarget {
    ENGINE_OBJECT(Selectable, Component)
public:
    static void Reflect(TypeBuilder<Selectable>& type);

    bool Interactable() const { return interactable; }
    /// Switching off ends a press in progress: its release will not count.
    void SetInteractable(bool value);
    /// True while a finger that landed on the control is down over it.
    bool IsPressed() const { return pressed && pointerInside; }
    /// The color the control's subtree is multiplied by now.
    glm::vec4 CurrentTint() const;
    void SetCircularHitArea(bool circular) { circularHitArea = circular; }
    /// Whether keys and a controller's d-pad and stick move the focus onto it (the in-play
    /// buttons, which have keys of their own, are not).
    bool Navigable() const { return navigable; }
    void SetNavigable(bool value) { navigable = value; }
    /// A button that Esc, Back and a controller's B press while it is shown: the way back out of
    /// its screen.
    bool BacksOut() const { return backsOut; }
    void SetBacksOut(bool value) { backsOut = value; }

    LayoutFrame* Frame() const;

    bool HitTest(const glm::vec2& canvasPoint) const override;
    bool AcceptsPointer() const override { return interactable && IsActiveAndEnabled(); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool inside) override;

protected:
    void OnDisable() override;

    bool interactable = true;
    bool circularHitArea = false;
    bool navigable = true;
    bool backsOut = false;
    Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    Engine::Color disabledColor{0.55f, 0.55f, 0.55f, 0.45f};
    bool pressed = false;
    bool pointerInside = false;
};

}  // namespace Engine
