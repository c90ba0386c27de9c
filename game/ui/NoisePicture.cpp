#include "game/ui/NoisePicture.h"

#include "engine/core/Random.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/Texture.h"

namespace ProjectGrimhalde {

glm::vec4 NoisePicture::CalculateColor(float minOffset, float maxOffset) {
    const float a = Engine::Random::RangeFloat(minOffset, maxOffset);
    const float b = Engine::Random::RangeFloat(minOffset, maxOffset);
    const float v = Engine::PerlinNoise(a, b);
    return {v, v, v, 1.0f};
}

std::shared_ptr<Engine::Texture> NoisePicture::GenerateTexture(int width, int height,
                                                               float minOffset, float maxOffset,
                                                               const Engine::World* world) {
    std::shared_ptr<Engine::Texture> texture = Engine::RuntimeTexture::Create(width, height, world);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            texture->SetPixel(x, y, CalculateColor(minOffset, maxOffset));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace ProjectGrimhalde
