#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace Engine {

/// Conversions between linear light (what shading works in) and sRGB-encoded bytes (what
/// textures and screens store). Alpha is linear in both.
class ColorSpace {
public:
    static float LinearToSrgb(float linear);
    static float SrgbToLinear(float encoded);
    /// Encodes and rounds to a byte; input is clamped to 0..1.
    static std::uint8_t LinearToSrgbByte(float linear);
    static glm::vec4 SrgbBytesToLinear(const std::uint8_t* rgba);
};

}  // namespace Engine
