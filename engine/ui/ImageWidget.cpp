/*
 * Draws a sprite, or a plain colored rectangle, over a widget's frame. Each draw picks the sprite
 * afresh from up to three sources in turn, and scales the painted rectangle from canvas units to
 * screen pixels before handing it to the renderer.
 */
#include "engine/ui/ImageWidget.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiSpriteLibrary.h"

namespace Engine {

void ImageWidget::Reflect(TypeBuilder<ImageWidget>& type) {
    type.Field("_spriteName", &ImageWidget::_spriteName)
        .Field("_spriteAsset", &ImageWidget::_spriteAsset);
}

void ImageWidget::Draw(const UiDrawContext& context) const {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr) {
        return;
    }
    const glm::vec4 color = LinearColor(context);
    if (color.a <= 0.0f) {
        return;
    }
    const UiRect rect = PaintedRect();
    const glm::vec2 min = rect.Min * context.Scale;
    const glm::vec2 size = rect.Size * context.Scale;
    const Engine::Sprite* sprite = _sprite.get();
    // An asset whose sprite is null leaves `sprite` null, so the name is still tried below.
    if (sprite == nullptr && _spriteAsset != nullptr) {
        sprite = _spriteAsset->Sprite().get();
    }
    if (sprite == nullptr && !_spriteName.empty()) {
        sprite = context.Sprites.Find(_spriteName);
    }
    // A sprite without a texture falls back to the flat rectangle too.
    if (sprite == nullptr || sprite->Texture == nullptr) {
        context.Renderer.DrawRect(min, size, color);
        return;
    }
    // The sprite's pivot is placed at the same fraction of the frame, so it fills the frame.
    context.Renderer.DrawSprite(*sprite, min + size * sprite->Pivot, size, color);
}

}  // namespace Engine
