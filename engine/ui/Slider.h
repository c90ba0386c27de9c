#pragma once

#include "engine/core/Handle.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Selectable.h"

namespace Engine {

/// A horizontal slider over a range. A finger on it sets the value from where it is along the
/// slider's frame, and keeps setting it while it drags. The fill's upper anchor and the handle's
/// anchors follow the value (both are optional frames under the slider).
///
/// OnValueChanged is raised with the new value whenever the value changes, by a finger or by
/// SetValue; SetValueWithoutNotify changes it silently. Values are kept within the range
/// (rounded when `_wholeNumbers`); setting the value it already has raises nothing.
class Slider final : public Selectable {
    ENGINE_OBJECT(Slider, Selectable)
public:
    static void Reflect(TypeBuilder<Slider>& type);

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    /// Sets the range and brings the value into it (raising OnValueChanged if that moves it).
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool whole);
    /// The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void SetFillFrame(LayoutFrame* fill) { _fillRect = fill; }
    void SetHandleFrame(LayoutFrame* handle) { _handleRect = handle; }

    ListenerList<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

protected:
    void Awake() override;

private:
    float Limit(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(const glm::vec2& canvasPoint);
    void UpdateVisuals();

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Handle<LayoutFrame> _fillRect;
    Handle<LayoutFrame> _handleRect;
    ListenerList<float> _onValueChanged;
};

}  // namespace Engine
