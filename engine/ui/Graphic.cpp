/*
 * Finds the frame beside a widget and prepares its colour for the renderer.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/ColourSpace.h"
#include "engine/ui/LayoutFrame.h"

namespace Engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color);
}

LayoutFrame* Graphic::Frame() const {
    return GetGameObject().GetComponent<LayoutFrame>();
}

glm::vec4 Graphic::LinearColour(const UiDrawContext& context) const {
    // The tint is multiplied in while the colour is still in display space; alpha is not a light
    // value, so it skips the conversion.
    const glm::vec4 display = glm::vec4(color.r, color.g, color.b, color.a) * context.Tint;
    return {ColourSpace::SrgbToLinear(display.r), ColourSpace::SrgbToLinear(display.g),
            ColourSpace::SrgbToLinear(display.b), display.a};
}

}  // namespace Engine
