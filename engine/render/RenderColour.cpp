/*
 * Turns red, green and blue into linear light separately and copies alpha across unchanged.
 */
#include "engine/render/RenderColour.h"

#include "engine/render/ColourSpace.h"

namespace Engine {

glm::vec4 RenderColour::ToLinear(const Color& srgb) {
    return {ColourSpace::SrgbToLinear(srgb.r), ColourSpace::SrgbToLinear(srgb.g),
            ColourSpace::SrgbToLinear(srgb.b), srgb.a};
}

}  // namespace Engine
