/*
 * Works out where a graphic is painted and in which colour. PaintedRect starts from the layout
 * frame, in canvas units, and stretches a graphic that fills the safe area over the whole screen;
 * DrawnRect scales that result. Without a frame both give an empty rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/ColorSpace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

namespace Engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("_backdrop", &Graphic::_backdrop);
}

LayoutFrame* Graphic::Frame() const {
    return GetGameObject().GetComponent<LayoutFrame>();
}

UiRect Graphic::PaintedRect() const {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr) {
        return {};
    }
    const UiRect rect = frame->Rect();
    const Canvas* canvas = frame->GetCanvas();
    if (canvas == nullptr) {
        return rect;
    }
    const UiRect safe = canvas->Rect();
    constexpr float kSlack = 0.5f;  // canvas units of rounding
    // All four edges must reach the safe area, give or take the slack: with safe x from 100 to
    // 1820, a graphic from 100.3 to 1819.8 still covers it.
    const bool covers = glm::all(glm::lessThanEqual(rect.Min, safe.Min + kSlack)) &&
                        glm::all(glm::greaterThanEqual(rect.Max(), safe.Max() - kSlack));
    if (!covers) {
        return rect;
    }
    const UiRect full = canvas->FullRect();
    // The union with the screen, so a graphic already reaching past it is not cut back.
    const glm::vec2 low = glm::min(rect.Min, full.Min);
    return UiRect{low, glm::max(rect.Max(), full.Max()) - low};
}

UiRect Graphic::DrawnRect(const Font* /*font*/, float scale) const {
    if (Frame() == nullptr) {
        return {};
    }
    const UiRect rect = PaintedRect();
    return UiRect{rect.Min * scale, rect.Size * scale};
}

glm::vec4 Graphic::LinearColor(const UiDrawContext& context) const {
    // The tint multiplies the display values before conversion; converting first would give a
    // different shade. Alpha is coverage, so it stays linear.
    const glm::vec4 display = glm::vec4(color.r, color.g, color.b, color.a) * context.Tint;
    return {ColorSpace::SrgbToLinear(display.r), ColorSpace::SrgbToLinear(display.g),
            ColorSpace::SrgbToLinear(display.b), display.a};
}

}  // namespace Engine
