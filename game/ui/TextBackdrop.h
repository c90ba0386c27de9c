#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace Engine {
class TextLabel;
struct Sprite;
class Texture;
}  // namespace Engine

namespace ProjectGrimhalde {

/// A dark rounded panel behind the text of the centred label on the same object, sized to the
/// text and drawn only while the label has some: a line stays readable over the torch's bright
/// pool. Put it before the label on the object, so that the label is drawn over it.
class TextBackdrop final : public Engine::Graphic {
    ENGINE_OBJECT(TextBackdrop, Engine::Graphic)
public:
    static void Reflect(Engine::TypeBuilder<TextBackdrop>& type);

    /// The panel's margin around the text, in canvas units, left/right and bottom/top.
    const glm::vec2& Padding() const { return _padding; }
    void SetPadding(const glm::vec2& padding) { _padding = padding; }
    /// The corners' radius in canvas units; at most half the panel's height.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }

    void Draw(const Engine::UiDrawContext& context) const override;
    /// The panel: the label's text and the padding round it.
    Engine::UiRect DrawnRect(const Engine::Font* font, float scale) const override;

private:
    /// Quarters of the built-in disc, one per corner, cut once from its texture.
    const Engine::Sprite* Corner(const Engine::UiDrawContext& context, int corner) const;
    /// The label whose text the panel sits under, when it has text to show.
    const Engine::TextLabel* ShownLabel() const;

    glm::vec2 _padding{28.0f, 12.0f};
    float _cornerRadius = 22.0f;
    mutable std::shared_ptr<Engine::Texture> _cornerTexture;
    mutable std::shared_ptr<const Engine::Sprite> _corners[4];
};

}  // namespace ProjectGrimhalde
