/*
 * Maps a finger's horizontal place on the frame to a value in the range and moves the fill and
 * handle to match. Changes after start-up go through one setter, which limits the value, ignores
 * it if unchanged, updates the frames and then notifies listeners if asked.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

void Slider::Reflect(TypeBuilder<Slider>& type) {
    type.Field("_minValue", &Slider::_minValue)
        .Field("_maxValue", &Slider::_maxValue)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_value", &Slider::_value)
        .Field("_fillRect", &Slider::_fillRect)
        .Field("_handleRect", &Slider::_handleRect);
}

// Brings the authored value into the range without notifying listeners.
void Slider::Awake() {
    _value = Limit(_value);
    UpdateVisuals();
}

float Slider::Limit(float value) const {
    // The bounds may be given in either order, but std::clamp needs the lower one first. NaN and
    // both infinities become the lower bound.
    const float low = std::min(_minValue, _maxValue);
    const float high = std::max(_minValue, _maxValue);
    value = std::clamp(std::isfinite(value) ? value : low, low, high);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float limited = Limit(value);
    if (limited == _value) {
        return;
    }
    // The value and the frames are updated before listeners run, so a listener reads the new
    // state.
    _value = limited;
    UpdateVisuals();
    if (notify) {
        _onValueChanged.Invoke(_value);
    }
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true);
    // Needed even when the value stays the same: 5 moves from fraction 0.5 to 0.25 when the range
    // grows from 0–10 to 0–20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
}

float Slider::NormalizedValue() const {
    const float span = _maxValue - _minValue;
    // An empty range reads as 0 instead of dividing by zero. In a reversed range from 10 to 0, the
    // value 2.5 gives 0.75.
    return span == 0.0f ? 0.0f : std::clamp((_value - _minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The base class leaves this false when the slider is not interactable.
    if (pressed) {
        SetFromPointer(event.Position);
    }
}

void Slider::OnPointerDrag(const PointerEvent& event) {
    // A slider keeps following its finger even when it wanders off the track.
    pointerInside = true;
    if (pressed && interactable) {
        SetFromPointer(event.Position);
    }
}

void Slider::SetFromPointer(const glm::vec2& canvasPoint) {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    const UiRect rect = frame->Rect();
    if (rect.Size.x <= 0.0f) {
        return;
    }
    // On a frame starting at 100 and 200 wide, a touch at 150 gives 0.25, which is 2 in a range of
    // 0 to 8. Touches beyond the ends are clamped.
    SetNormalizedValue((canvasPoint.x - rect.Min.x) / rect.Size.x);
}

void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    if (LayoutFrame* fill = _fillRect.Get()) {
        // Only the horizontal anchors follow the value; the vertical ones keep their layout.
        fill->SetAnchorMax({fraction, fill->AnchorMax().y});
    }
    if (LayoutFrame* handle = _handleRect.Get()) {
        handle->SetAnchorMin({fraction, handle->AnchorMin().y});
        handle->SetAnchorMax({fraction, handle->AnchorMax().y});
    }
}

}  // namespace Engine
