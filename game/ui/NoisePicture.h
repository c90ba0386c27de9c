#pragma once

#include <memory>

#include <glm/vec4.hpp>

namespace Engine {
class Texture;
class World;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The grey noise both screen overlays draw: every pixel a Perlin sample at a random point of
/// [minOffset, maxOffset]^2, fully opaque.
class NoisePicture {
public:
    static glm::vec4 CalculateColor(float minOffset, float maxOffset);
    /// A new `width` x `height` texture filled column by column and applied.
    static std::shared_ptr<Engine::Texture> GenerateTexture(int width, int height, float minOffset,
                                                            float maxOffset,
                                                            const Engine::World* world);
};

}  // namespace ProjectGrimhalde
