/*
 * Builds shared, read-only sprites and works out which texels they cover, with GetSize() going
 * through GetEffectiveRect().
 */
#include "engine/render/Sprite.h"

namespace Engine {

glm::ivec4 Sprite::GetEffectiveRect() const {
    // One size at or below zero discards the offset too: {8, 8, 0, 16} on a 64x32 texture gives
    // {0, 0, 64, 32}.
    if ((Rect.z <= 0 || Rect.w <= 0) && Texture) {
        return {0, 0, Texture->GetWidth(), Texture->GetHeight()};
    }
    return Rect;
}

glm::vec2 Sprite::GetSize() const {
    const glm::ivec4 r = GetEffectiveRect();
    return {static_cast<float>(r.z), static_cast<float>(r.w)};
}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Engine::Texture> texture,
                                             const glm::ivec4& rect, const glm::vec2& pivot,
                                             std::string name) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), std::move(texture), rect, pivot});
}

}  // namespace Engine
