/*
 * Converts between linear and sRGB values by clamping to 0..1, then taking the curve's straight
 * part near black or its power part above.
 */
#include "engine/render/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float ColorSpace::LinearToSrgb(float linear) {
    linear = std::clamp(linear, 0.0f, 1.0f);
    return linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
}

float ColorSpace::SrgbToLinear(float encoded) {
    encoded = std::clamp(encoded, 0.0f, 1.0f);
    return encoded <= 0.04045f ? encoded / 12.92f : std::pow((encoded + 0.055f) / 1.055f, 2.4f);
}

// Linear 0.25 encodes to about 0.537, which times 255 rounds to 137.
std::uint8_t ColorSpace::LinearToSrgbByte(float linear) {
    return static_cast<std::uint8_t>(std::lround(LinearToSrgb(linear) * 255.0f));
}

glm::vec4 ColorSpace::SrgbBytesToLinear(const std::uint8_t* rgba) {
    return {SrgbToLinear(rgba[0] / 255.0f), SrgbToLinear(rgba[1] / 255.0f),
            SrgbToLinear(rgba[2] / 255.0f), rgba[3] / 255.0f};
}

}  // namespace Engine
