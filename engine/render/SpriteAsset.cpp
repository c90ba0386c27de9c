/*
 * Turns stored fields into a ready Sprite. Both ways in, loading and Create(), end in OnLoaded(),
 * which is where the sprite is built. That sprite holds copies of the rectangle, pivot and name,
 * so a later change to a field shows only after OnLoaded() runs again.
 */
#include "engine/render/SpriteAsset.h"

#include <filesystem>

#include "engine/core/FieldCodecs.h"
#include "engine/render/TextureAsset.h"

namespace Engine {

void SpriteAsset::Reflect(TypeBuilder<SpriteAsset>& type) {
    type.Field("_texture", &SpriteAsset::_texture)
        .Field("_rect", &SpriteAsset::_rect)
        .Field("_pivot", &SpriteAsset::_pivot)
        .Field("_name", &SpriteAsset::_name);
}

std::shared_ptr<SpriteAsset> SpriteAsset::Create(std::shared_ptr<TextureAsset> texture,
                                                 const glm::ivec4& rect, const glm::vec2& pivot,
                                                 std::string name) {
    auto asset = std::make_shared<SpriteAsset>();
    asset->_texture = std::move(texture);
    asset->_rect = {rect.x, rect.y, rect.z, rect.w};
    asset->_pivot = pivot;
    asset->_name = std::move(name);
    asset->OnLoaded();
    return asset;
}

void SpriteAsset::OnLoaded() {
    if (_name.empty() && !AssetPath().empty()) {
        // "ui/Key.sprite.json" is the sprite "Key".
        std::string stem = std::filesystem::path(AssetPath()).filename().string();
        // Cuts at the first dot, not the last: "a.b.json" gives "a". Without a dot, find() returns
        // npos and the whole file name is kept.
        _name = stem.substr(0, stem.find('.'));
    }
    _sprite =
        _texture && _texture->Texture()
            ? Sprite::Create(_texture->Texture(),
                             glm::ivec4(_rect[0], _rect[1], _rect[2], _rect[3]), _pivot, _name)
            : nullptr;
}

}  // namespace Engine
