/*
 * Turns a finger's travel from its landing point into a direction vector and places the ring and
 * knob frames to show it. A press records the finger and the centre, drags of that finger
 * recompute the deflection, and lifting it clears both. The knob is positioned from the same
 * stored deflection that callers read, so the deflection has to be updated before the knob is
 * placed.
 */
#include "engine/ui/FloatingJoystick.h"

#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

void FloatingJoystick::Reflect(TypeBuilder<FloatingJoystick>& type) {
    type.Field("_handleRange", &FloatingJoystick::_handleRange)
        .Field("_deadZone", &FloatingJoystick::_deadZone)
        .Field("_hideWhenReleased", &FloatingJoystick::_hideWhenReleased)
        .Field("_background", &FloatingJoystick::_background)
        .Field("_handle", &FloatingJoystick::_handle);
}

void FloatingJoystick::Awake() {
    Release();
}

void FloatingJoystick::OnDisable() {
    // Hiding the ring while our own object is being deactivated or destroyed is not ours to do.
    if (GetGameObject().ActiveInHierarchy() && !GetGameObject().IsDestroyPending()) {
        Release();
        return;
    }
    // The held state is dropped even here, so the joystick does not come back still bound to a
    // finger.
    _fingerId.reset();
    _input = {0.0f, 0.0f};
}

// An override wins even over a held finger. Without an input system the stored deflection is
// returned, which is zero while no finger is held.
glm::vec2 FloatingJoystick::Direction() const {
    const InputSystem* input = Input::System();
    if (input != nullptr && input->HasJoystickOverride()) {
        return input->MovementAxes();
    }
    if (_fingerId || input == nullptr) {
        return _input;
    }
    return input->MovementAxes();
}

bool FloatingJoystick::HitTest(const glm::vec2& canvasPoint) const {
    const auto* frame = GetGameObject().GetComponent<LayoutFrame>();
    return frame != nullptr && frame->Rect().Contains(canvasPoint);
}

void FloatingJoystick::OnPointerDown(const PointerEvent& event) {
    _fingerId = event.FingerId;
    _centre = event.Position;
    _input = {0.0f, 0.0f};
    if (LayoutFrame* background = _background.Get()) {
        // The ring is placed in its parent's rectangle, whose corner is our reference.
        const UiRect parent = background->ParentRect();
        // With both anchors at the parent's lower corner, the anchored position is the offset from
        // that corner: a touch at (300, 200) in a parent starting at (100, 50) gives (200, 150).
        background->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        background->SetAnchoredPosition(_centre - parent.Min);
        background->GetGameObject().SetActive(true);
    }
    PlaceHandle();
}

void FloatingJoystick::OnPointerDrag(const PointerEvent& event) {
    // The range check also protects the division below.
    if (!_fingerId || *_fingerId != event.FingerId || _handleRange <= 0.0f) {
        return;
    }
    glm::vec2 deflection = (event.Position - _centre) / _handleRange;
    const float length = std::sqrt(deflection.x * deflection.x + deflection.y * deflection.y);
    // With a range of 120, a move of (240, 0) gives (2, 0), which is shortened to (1, 0).
    if (length > 1.0f) {
        deflection /= length;
    }
    // The dead zone is a fraction of the range and the rest is not rescaled: with 0.2, a
    // deflection of 0.25 still reads 0.25.
    _input = length < _deadZone ? glm::vec2(0.0f) : deflection;
    PlaceHandle();
}

void FloatingJoystick::OnPointerUp(const PointerEvent& event, bool) {
    if (_fingerId && *_fingerId == event.FingerId) {
        Release();
    }
}

void FloatingJoystick::Release() {
    _fingerId.reset();
    _input = {0.0f, 0.0f};
    PlaceHandle();
    if (LayoutFrame* background = _background.Get(); background != nullptr && _hideWhenReleased) {
        background->GetGameObject().SetActive(false);
    }
}

void FloatingJoystick::PlaceHandle() {
    if (LayoutFrame* handle = _handle.Get()) {
        // Centred anchors make the position an offset from the middle of the knob's parent.
        handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handle->SetAnchoredPosition(_input * _handleRange);
    }
}

}  // namespace Engine
