/*
 * Converts an authored sRGB color to linear light channel by channel, passing alpha through
 * unchanged.
 */
#include "engine/render/RenderColor.h"

#include "engine/render/ColorSpace.h"

namespace Engine {

glm::vec4 RenderColor::ToLinear(const Color& srgb) {
    return {ColorSpace::SrgbToLinear(srgb.r), ColorSpace::SrgbToLinear(srgb.g),
            ColorSpace::SrgbToLinear(srgb.b), srgb.a};
}

}  // namespace Engine
