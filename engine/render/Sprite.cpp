#include "engine/render/Sprite.h"

namespace Engine {

glm::ivec4 Sprite::GetEffectiveRect() const {
    if ((Rect.z <= 0 || Rect.w <= 0) && Texture) {
        return {0, 0, Texture->GetWidth(), Texture->GetHeight()};
    }
    return Rect;
}

glm::vec2 Sprite::GetSize() const {
    const glm::ivec4 r = GetEffectiveRect();
    return {static_cast<float>(r.z), static_cast<float>(r.w)};
}

}  // namespace Engine
