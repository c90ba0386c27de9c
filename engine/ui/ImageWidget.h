#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteAsset.h"
#include "engine/ui/Graphic.h"

namespace Engine {

/// Shows a sprite stretched over its frame, multiplied by its color; without a sprite it fills
/// the frame with the color. A sprite set in code wins over `_spriteAsset` (a sprite asset,
/// `*.sprite.json`, cut from a `.png`), which wins over `_spriteName`, which names one of the UI
/// system's sprites ("Disc", "Ring", "Glow" are built in).
class ImageWidget final : public Graphic {
    ENGINE_OBJECT(ImageWidget, Graphic)
public:
    static void Reflect(TypeBuilder<ImageWidget>& type);

    /// The sprite drawn; the image shares it (the last holder frees its texture).
    const std::shared_ptr<const Engine::Sprite>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Engine::Sprite> sprite) { _sprite = std::move(sprite); }
    const std::string& SpriteName() const { return _spriteName; }
    void SetSpriteName(std::string name) { _spriteName = std::move(name); }

    void Draw(const UiDrawContext& context) const override;

private:
    std::shared_ptr<const Engine::Sprite> _sprite;
    std::shared_ptr<SpriteAsset> _spriteAsset;
    std::string _spriteName;
};

}  // namespace Engine
