/*
 * Keeps a control's press state and turns it into a tint. A landing finger sets `pressed` and
 * `pointerInside`, drags update only the second, and a release or disabling clears both. The two
 * stay apart so that a finger sliding off and back shows the press again.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/FieldCodecs.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::interactable)
        .Field("circularHitArea", &Selectable::circularHitArea)
        .Field("navigable", &Selectable::navigable)
        .Field("backsOut", &Selectable::backsOut)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    if (!value) {
        pressed = false;
    }
}

glm::vec4 Selectable::CurrentTint() const {
    const Engine::Color& c =
        !interactable ? disabledColor : (IsPressed() ? pressedColor : normalColor);
    return {c.r, c.g, c.b, c.a};
}

LayoutFrame* Selectable::Frame() const {
    return GetGameObject().GetComponent<LayoutFrame>();
}

bool Selectable::HitTest(const glm::vec2& canvasPoint) const {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr) {
        return false;
    }
    const UiRect rect = frame->Rect();
    if (!circularHitArea) {
        return rect.Contains(canvasPoint);
    }
    // A frame without area can't be hit, and the division below needs a size above zero.
    if (rect.Size.x <= 0.0f || rect.Size.y <= 0.0f) {
        return false;
    }
    // Scales the offset so that the ellipse becomes a unit circle: in a 200 by 100 frame, a point
    // 50 right and 25 up of the centre gives (0.5, 0.5), whose squares sum to 0.5, a hit.
    const glm::vec2 d = (canvasPoint - rect.Centre()) / (rect.Size * 0.5f);
    return d.x * d.x + d.y * d.y <= 1.0f;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed = interactable;
    pointerInside = true;
}

void Selectable::OnPointerDrag(const PointerEvent& event) {
    pointerInside = HitTest(event.Position);
}

void Selectable::OnPointerUp(const PointerEvent&, bool) {
    pressed = false;
    pointerInside = false;
}

void Selectable::OnDisable() {
    pressed = false;
    pointerInside = false;
}

}  // namespace Engine
