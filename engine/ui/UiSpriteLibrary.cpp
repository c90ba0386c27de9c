/*
 * Keeps sprites by name and paints the built-in ones pixel by pixel at run time. CreateBuiltIns
 * looks each built-in name up and, where it is absent, computes a white texture whose alpha
 * carries the shape, uploads it through the renderer and stores the sprite. The map shares
 * ownership of the sprites, while Find lends out plain pointers.
 */
#include "engine/ui/UiSpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/IRenderer.h"

namespace Engine {
namespace {

constexpr int kShapeSize = 256;

// Coverage of a circle of `radius` (pixels, from the texture's centre) by the pixel at (x, y),
// with a one-pixel soft edge so that scaled shapes stay smooth.
float DiscCoverage(int x, int y, float radius) {
    const float centre = kShapeSize * 0.5f;
    const float dx = static_cast<float>(x) + 0.5f - centre;
    const float dy = static_cast<float>(y) + 0.5f - centre;
    // With a radius of 127, a pixel centre 126.5 away gets 1, one at 127 gets 0.5 and one at 127.5
    // gets 0.
    return std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
}

std::shared_ptr<const Sprite> MakeShape(IRenderer& renderer, const char* name,
                                        float innerFraction) {
    auto texture = renderer.CreateTexture(kShapeSize, kShapeSize);
    // The radius is 127 in a half-width of 128, so the soft edge ends inside the texture and the
    // border pixels stay transparent. Clamped sampling past the border then repeats transparency,
    // not a cut edge.
    const float outer = kShapeSize * 0.5f - 1.0f;
    const float inner = outer * innerFraction;
    std::vector<glm::vec4> pixels(static_cast<size_t>(kShapeSize * kShapeSize));
    for (int y = 0; y < kShapeSize; ++y) {
        for (int x = 0; x < kShapeSize; ++x) {
            float alpha = DiscCoverage(x, y, outer);
            if (innerFraction > 0.0f) {
                // Multiplying by the inner disc's complement cuts a hole with its own soft edge.
                // For a fraction of 0.9 the inner radius is 114.3, leaving a band 12.7 pixels
                // wide.
                alpha *= 1.0f - DiscCoverage(x, y, inner);
            }
            // The colour is white even where alpha is 0, so linear filtering blends no dark fringe
            // into the edge.
            pixels[static_cast<size_t>(y * kShapeSize + x)] = {1.0f, 1.0f, 1.0f, alpha};
        }
    }
    texture->SetPixels(pixels);
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Linear);
    texture->Apply();
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = name;
    sprite->Texture = std::move(texture);
    return sprite;
}

// A light pool: full at the centre, fading smoothly to nothing at the rim, so that stacked or
// stretched glows show no edge.
std::shared_ptr<const Sprite> MakeGlow(IRenderer& renderer) {
    auto texture = renderer.CreateTexture(kShapeSize, kShapeSize);
    const float centre = kShapeSize * 0.5f;
    std::vector<glm::vec4> pixels(static_cast<size_t>(kShapeSize * kShapeSize));
    for (int y = 0; y < kShapeSize; ++y) {
        for (int x = 0; x < kShapeSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            // t runs from 1 at the centre to 0 at the rim and is then eased by a curve that is
            // flat at both ends: 0.5 stays 0.5, but 0.25 drops to about 0.16.
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / centre, 0.0f, 1.0f);
            pixels[static_cast<size_t>(y * kShapeSize + x)] = {1.0f, 1.0f, 1.0f,
                                                               t * t * (3.0f - 2.0f * t)};
        }
    }
    texture->SetPixels(pixels);
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Linear);
    texture->Apply();
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "Glow";
    sprite->Texture = std::move(texture);
    return sprite;
}

}  // namespace

// A sprite already stored under a built-in name is kept, so an own "Disc" added earlier wins. Once
// all three exist, a call costs only three lookups.
void UiSpriteLibrary::CreateBuiltIns(IRenderer& renderer) {
    if (Find("Disc") == nullptr) {
        Add("Disc", MakeShape(renderer, "Disc", 0.0f));
    }
    if (Find("Ring") == nullptr) {
        Add("Ring", MakeShape(renderer, "Ring", 0.9f));
    }
    if (Find("Glow") == nullptr) {
        Add("Glow", MakeGlow(renderer));
    }
}

void UiSpriteLibrary::Add(std::string name, std::shared_ptr<const Sprite> sprite) {
    // An existing entry of the same name is replaced, and the library gives up its share of the
    // old sprite. Pointers from an earlier Find last only as long as some other owner holds that
    // sprite.
    _sprites[std::move(name)] = std::move(sprite);
}

const Sprite* UiSpriteLibrary::Find(std::string_view name) const {
    auto it = _sprites.find(name);
    return it != _sprites.end() ? it->second.get() : nullptr;
}

}  // namespace Engine
