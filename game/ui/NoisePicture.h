#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

namespace Engine {
class Texture;
class World;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The grey noise both screen overlays draw: every pixel a Perlin sample at a random point of
/// [minOffset, maxOffset]^2, fully opaque, its grey stored as the picture's own value.
class NoisePicture {
public:
    /// Builds the shared noise samples now (about a millisecond, once per run), so that the
    /// first picture does not stall a frame of play.
    static void WarmUp();

    /// One pixel's color: the noise at a fresh random point.
    static glm::vec4 CalculateColor(float minOffset, float maxOffset);

    /// A new `width` x `height` texture filled pixel by pixel, column by column, and applied.
    /// `scratch` holds the pixels between pictures, so that only the texture is new each time.
    static std::shared_ptr<Engine::Texture> GenerateTexture(int width, int height, float minOffset,
                                                            float maxOffset,
                                                            const Engine::World* world,
                                                            std::vector<std::uint8_t>& scratch);
};

}  // namespace ProjectGrimhalde
