/*
 * Computes a widget's rectangle from its anchors, pivot, position and size, relative to the
 * nearest ancestor that has a rectangle. Nothing is cached: asking for a rectangle climbs the
 * hierarchy recursively until a canvas ends it, so a changed setter value or screen size shows in
 * the next call.
 */
#include "engine/ui/LayoutFrame.h"

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine {

void LayoutFrame::Reflect(TypeBuilder<LayoutFrame>& type) {
    type.Field("_anchorMin", &LayoutFrame::_anchorMin)
        .Field("_anchorMax", &LayoutFrame::_anchorMax)
        .Field("_pivot", &LayoutFrame::_pivot)
        .Field("_anchoredPosition", &LayoutFrame::_anchoredPosition)
        .Field("_sizeDelta", &LayoutFrame::_sizeDelta);
}

glm::vec2 LayoutFrame::OffsetMin() const {
    const UiRect parent = ParentRect();
    return Rect().Min - (parent.Min + parent.Size * _anchorMin);
}

glm::vec2 LayoutFrame::OffsetMax() const {
    const UiRect parent = ParentRect();
    return Rect().Max() - (parent.Min + parent.Size * _anchorMax);
}

// Solves the layout for the two corners. The position depends on the new size delta, so that is
// set first: offsets 10 and -30 with pivot 0.5 give a size delta of -40 and a position of -10.
void LayoutFrame::SetOffsets(const glm::vec2& offsetMin, const glm::vec2& offsetMax) {
    _sizeDelta = offsetMax - offsetMin;
    _anchoredPosition = offsetMin + _sizeDelta * _pivot;
}

void LayoutFrame::Place(const glm::vec2& anchor, const glm::vec2& pivot, const glm::vec2& position,
                        const glm::vec2& size) {
    _anchorMin = _anchorMax = anchor;
    _pivot = pivot;
    _anchoredPosition = position;
    _sizeDelta = size;
}

void LayoutFrame::Stretch(const glm::vec2& insetMin, const glm::vec2& insetMax) {
    _anchorMin = {0.0f, 0.0f};
    _anchorMax = {1.0f, 1.0f};
    // The upper inset points inwards, so it is negated: an inset of 10 on the right is an offset
    // of -10.
    SetOffsets(insetMin, -insetMax);
}

UiRect LayoutFrame::ParentRect() const {
    // Ancestors with neither a frame nor a canvas are passed over.
    for (const Transform* parent = GetTransform().Parent(); parent != nullptr;
         parent = parent->Parent()) {
        const GameObject& object = parent->GetGameObject();
        if (const auto* frame = object.GetComponent<LayoutFrame>()) {
            return frame->Rect();
        }
        if (const auto* canvas = object.GetComponent<Canvas>()) {
            return canvas->Rect();
        }
    }
    return UiRect{};
}

UiRect LayoutFrame::Rect() const {
    // This ends the recursion, and the frame's own anchors and size are ignored.
    if (const auto* canvas = GetGameObject().GetComponent<Canvas>()) {
        return canvas->Rect();
    }
    const UiRect parent = ParentRect();
    // On one axis, a parent from 0 to 1000 with anchors 0.25 and 0.75, size delta -100, pivot 0.5
    // and position 20 gives a size of 400 and a pivot point at 520, so the frame runs from 320 to
    // 720.
    const glm::vec2 anchorLow = parent.Min + parent.Size * _anchorMin;
    const glm::vec2 anchorHigh = parent.Min + parent.Size * _anchorMax;
    const glm::vec2 size = (anchorHigh - anchorLow) + _sizeDelta;
    const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    return UiRect{pivotPoint - size * _pivot, size};
}

UiRect LayoutFrame::ScreenRect() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const UiRect rect = Rect();
    return UiRect{rect.Min * scale, rect.Size * scale};
}

Canvas* LayoutFrame::GetCanvas() const {
    for (const Transform* at = &GetTransform(); at != nullptr; at = at->Parent()) {
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

}  // namespace Engine
