#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace Engine {

/// A named picture cut from a rectangle of a texture. Drawn in screen space with
/// IRenderer::DrawSprite().
struct Sprite {
    std::string Name;
    std::shared_ptr<Engine::Texture> Texture;
    /// The rectangle in texels: x, y of its bottom-left corner, then width and height.
    /// A zero width or height means the whole texture; a rectangle larger than the texture
    /// repeats it (with TextureWrap::Repeat).
    glm::ivec4 Rect{0, 0, 0, 0};
    /// The point that is placed at the draw position, as a fraction of the rectangle
    /// ((0, 0) bottom-left, (0.5, 0.5) centre).
    glm::vec2 Pivot{0.5f, 0.5f};

    /// The rectangle with a zero size replaced by the whole texture.
    glm::ivec4 GetEffectiveRect() const;
    /// The rectangle's size in texels, the natural size to draw it at.
    glm::vec2 GetSize() const;

    /// A sprite to hand to an image widget: `rect` and `pivot` as above. The sprite shares the
    /// texture, so changing its pixels and calling Apply() changes what the sprite shows.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Engine::Texture> texture,
                                                const glm::ivec4& rect = glm::ivec4(0),
                                                const glm::vec2& pivot = glm::vec2(0.5f),
                                                std::string name = {});
};

}  // namespace Engine
