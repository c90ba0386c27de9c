#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/ColorSpace.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("_backdrop", &Graphic::_backdrop);
}

LayoutFrame* Graphic::Frame() const {
    return GetGameObject().GetComponent<LayoutFrame>();
}

UiRect Graphic::DrawnRect(const Font* /*font*/, float scale) const {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr) {
        return {};
    }
    const UiRect rect = frame->Rect();
    return UiRect{rect.Min * scale, rect.Size * scale};
}

glm::vec4 Graphic::LinearColor(const UiDrawContext& context) const {
    const glm::vec4 display = glm::vec4(color.r, color.g, color.b, color.a) * context.Tint;
    return {ColorSpace::SrgbToLinear(display.r), ColorSpace::SrgbToLinear(display.g),
            ColorSpace::SrgbToLinear(display.b), display.a};
}

}  // namespace Engine
