/*
 * Bakes a stack of nested soft-edged discs into the alpha of one square texture and shows it
 * through the image on the same object. Awake and Setup both end in MakePicture, which samples
 * AlphaAt at the pixel centres. The colour channels stay white, so only alpha carries the shape.
 */
#include "game/ui/ShadeRings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/RuntimeTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/ImageWidget.h"

namespace ProjectGrimhalde {

namespace {

// Each ring is shaped as the interface's built-in disc: a circle across a 256-texel square,
// one texel in from its edge, with a one-texel soft rim.
constexpr float kDiscTexels = 256.0f;
constexpr float kDiscRadius = kDiscTexels * 0.5f - 1.0f;

}  // namespace

void ShadeRings::Reflect(Engine::TypeBuilder<ShadeRings>& type) {
    type.Field("_ringSizes", &ShadeRings::_ringSizes)
        .Field("_ringAlpha", &ShadeRings::_ringAlpha)
        .Field("_resolution", &ShadeRings::_resolution);
}

float ShadeRings::AlphaAt(float x, float y) const {
    const float distance = std::sqrt(x * x + y * y);
    float left = 1.0f;
    for (const float size : _ringSizes) {
        // A ring of no width covers nothing, and skipping it keeps the division below away from
        // zero.
        if (size <= 0.0f) {
            continue;
        }
        // The distance is scaled to the ring's own disc texels. For size 0.5 the rim lies at 127 /
        // 256 * 0.5 = 0.248, where coverage is 0.5; at 0.24 the sum is 4.62, clamped to 1.
        const float coverage =
            std::clamp(kDiscRadius - distance / size * kDiscTexels + 0.5f, 0.0f, 1.0f);
        // Two covering rings at 0.16 leave 0.84 * 0.84 = 0.7056, so the result is 0.2944.
        left *= 1.0f - _ringAlpha * coverage;
    }
    return 1.0f - left;
}

void ShadeRings::Setup(std::vector<float> ringSizes, float ringAlpha, int resolution) {
    _ringSizes = std::move(ringSizes);
    _ringAlpha = ringAlpha;
    _resolution = resolution;
    MakePicture();
}

// Made as the image wakes, so the screen's first frame already shows it.
void ShadeRings::Awake() {
    MakePicture();
}

void ShadeRings::MakePicture() {
    auto* image = GetGameObject().GetComponent<Engine::ImageWidget>();
    if (image == nullptr) {
        spdlog::error("ShadeRings on '{}' needs an image on its object", Name());
        return;
    }
    // Keeps a zero, negative or huge resolution from reaching the texture and the buffer size.
    const int size = std::clamp(_resolution, 2, 2048);
    std::shared_ptr<Engine::Texture> texture =
        Engine::RuntimeTexture::Create(size, size, &GetWorld());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half texel samples pixel centres, which keeps the picture symmetric: at size 2
            // the samples are -0.25 and 0.25.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
            pixels[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(AlphaAt(u, v) * 255.0f));
        }
    }
    texture->SetPixelsRgba8(pixels);
    texture->SetWrap(Engine::TextureWrap::Clamp);
    texture->SetFilter(Engine::TextureFilter::Linear);
    texture->Apply();
    image->SetSprite(Engine::Sprite::Create(std::move(texture), glm::ivec4(0, 0, size, size),
                                            glm::vec2(0.5f), "ShadeRings"));
}

}  // namespace ProjectGrimhalde
