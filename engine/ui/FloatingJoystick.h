#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/IPointerTarget.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

/// The movement joystick: a control over its frame (the left half of the screen, as authored)
/// that appears where a finger lands and reports how far the finger has moved from there.
///
/// Horizontal and Vertical run from -1 to 1 within a circle of `_handleRange` canvas units
/// (beyond it the direction stays and the length is 1); below `_deadZone` both read 0. When the
/// finger lifts both return to exactly 0. While no finger is on it the joystick reports the
/// InputSystem's movement axes (a script's override, the keys, a controller's left stick).
///
/// `_background` (the ring) is moved to where the finger lands and shown; `_handle` (the knob,
/// a child of the background) follows the deflection. With `_hideWhenReleased` the background
/// is hidden while no finger is on the joystick.
class FloatingJoystick final : public Component, public IPointerTarget {
    ENGINE_OBJECT(FloatingJoystick, Component)
public:
    static void Reflect(TypeBuilder<FloatingJoystick>& type);

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    /// True while a finger is on the joystick.
    bool IsHeld() const { return _fingerId.has_value(); }

    void SetHandleRange(float canvasUnits) { _handleRange = canvasUnits; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }
    void SetBackground(LayoutFrame* background) { _background = background; }
    void SetHandle(LayoutFrame* handle) { _handle = handle; }

    bool HitTest(const glm::vec2& canvasPoint) const override;
    bool AcceptsPointer() const override { return IsActiveAndEnabled(); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool inside) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Release();
    void PlaceHandle();

    float _handleRange = 120.0f;
    float _deadZone = 0.0f;
    bool _hideWhenReleased = true;
    Handle<LayoutFrame> _background;
    Handle<LayoutFrame> _handle;

    std::optional<int> _fingerId;
    glm::vec2 _centre{0.0f};  // canvas units
    glm::vec2 _input{0.0f};
};

}  // namespace Engine
