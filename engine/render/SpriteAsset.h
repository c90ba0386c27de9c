#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

namespace Engine {

class TextureAsset;

/// A named picture cut from a texture asset, as image widgets name it in scene files. Authored
/// as a configuration asset with the fields `_texture` (a `.png` path), `_rect` ([x, y, width,
/// height] in texels from the bottom-left; zeros for the whole texture), `_pivot` ((0, 0)
/// bottom-left to (1, 1) top-right) and `_name` (the file's name when empty). The sprite is made
/// when the fields have been read (OnLoaded) or by Create().
class SpriteAsset : public Asset {
    ENGINE_OBJECT(SpriteAsset, Asset)
public:
    static void Reflect(TypeBuilder<SpriteAsset>& type);

    /// A sprite asset made in code.
    static std::shared_ptr<SpriteAsset> Create(std::shared_ptr<TextureAsset> texture,
                                               const glm::ivec4& rect = glm::ivec4(0),
                                               const glm::vec2& pivot = glm::vec2(0.5f),
                                               std::string name = {});

    /// The sprite to draw, or null when the asset has no texture.
    const std::shared_ptr<const Engine::Sprite>& Sprite() const { return _sprite; }
    const std::shared_ptr<TextureAsset>& Texture() const { return _texture; }

    void OnLoaded() override;

private:
    std::shared_ptr<TextureAsset> _texture;
    std::array<int, 4> _rect{0, 0, 0, 0};
    glm::vec2 _pivot{0.5f, 0.5f};
    std::string _name;
    std::shared_ptr<const Engine::Sprite> _sprite;
};

}  // namespace Engine
