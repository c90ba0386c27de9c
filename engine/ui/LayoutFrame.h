#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;

/// The rectangle of a widget, placed inside its parent's rectangle (the nearest ancestor's
/// frame, or the canvas). All values are in canvas units.
///
/// The anchors are fractions of the parent's rectangle: equal anchors pin the widget to one
/// point of the parent, different ones stretch it with the parent. `AnchoredPosition` is the
/// pivot's offset from its point between the anchors; `SizeDelta` is the size beyond the
/// anchors' span (the plain size when the anchors are equal). The pivot is the fraction of the
/// widget's own rectangle that sits at the anchored position; it is also what it scales and
/// turns about in animations. The frame on a Canvas's own object always covers the canvas.
class LayoutFrame final : public Component {
    ENGINE_OBJECT(LayoutFrame, Component)
public:
    static void Reflect(TypeBuilder<LayoutFrame>& type);

    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(const glm::vec2& anchor) { _anchorMin = anchor; }
    void SetAnchorMax(const glm::vec2& anchor) { _anchorMax = anchor; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    const glm::vec2& Pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& pivot) { _pivot = pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& position) { _anchoredPosition = position; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& size) { _sizeDelta = size; }

    /// The corners' distances from their anchors: bottom-left from the lower anchor, top-right
    /// from the upper one. Setting them keeps the anchors and the pivot.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax);

    /// Pins the frame to one point of its parent (both anchors at `anchor`) with this size.
    void Place(const glm::vec2& anchor, const glm::vec2& pivot, const glm::vec2& position,
               const glm::vec2& size);
    /// Stretches the frame over the parent with these insets (left/bottom, right/top).
    void Stretch(const glm::vec2& insetMin = {0, 0}, const glm::vec2& insetMax = {0, 0});

    /// The frame's rectangle in canvas units; laid out on demand from the parents.
    UiRect Rect() const;
    /// The rectangle in screen pixels (y up).
    UiRect ScreenRect() const;
    /// The canvas above this frame, or nullptr when it is not under one.
    Canvas* GetCanvas() const;
    /// The rectangle this frame is placed in.
    UiRect ParentRect() const;

private:
    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace Engine
