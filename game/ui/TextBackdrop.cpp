/*
 * Draws a rounded panel behind a label out of plain rectangles and four quarter-disc sprites. Draw
 * asks ShownLabel whether there is text, takes the panel from DrawnRect, snaps it to whole pixels
 * and fetches the quarters through Corner. Corner keeps the cut sprites in mutable members,
 * because drawing is const, and cuts them again when the disc's texture changes. When the quarters
 * can't be had, the panel is drawn with square corners.
 */
#include "game/ui/TextBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSpriteLibrary.h"

namespace ProjectGrimhalde {

namespace {

// These values index both the rectangles cut in Corner and the sprites in Draw, so the three
// orders must stay the same.
enum Corner { kBottomLeft = 0, kBottomRight = 1, kTopLeft = 2, kTopRight = 3 };

}  // namespace

void TextBackdrop::Reflect(Engine::TypeBuilder<TextBackdrop>& type) {
    type.Field("_padding", &TextBackdrop::_padding)
        .Field("_cornerRadius", &TextBackdrop::_cornerRadius);
}

const Engine::Sprite* TextBackdrop::Corner(const Engine::UiDrawContext& context, int corner) const {
    const Engine::Sprite* disc = context.Sprites.Find("Disc");
    if (disc == nullptr || disc->Texture == nullptr) {
        return nullptr;
    }
    // Holding the texture as the cache's key also keeps it alive while the cut sprites refer to
    // it.
    if (_cornerTexture != disc->Texture) {
        _cornerTexture = disc->Texture;
        // The rectangle is x, y, width, height: a disc at (0, 0, 256, 256) gives a top-right
        // quarter of (128, 128, 128, 128).
        const glm::ivec4 whole = disc->GetEffectiveRect();
        const int w = whole.z / 2;
        const int h = whole.w / 2;
        const glm::ivec4 rects[4] = {{whole.x, whole.y, w, h},
                                     {whole.x + w, whole.y, w, h},
                                     {whole.x, whole.y + h, w, h},
                                     {whole.x + w, whole.y + h, w, h}};
        for (int i = 0; i < 4; ++i) {
            _corners[i] = Engine::Sprite::Create(_cornerTexture, rects[i], {0.0f, 0.0f},
                                                 "TextBackdropCorner");
        }
    }
    return _corners[corner].get();
}

const Engine::TextLabel* TextBackdrop::ShownLabel() const {
    const auto* label = GetGameObject().GetComponent<Engine::TextLabel>();
    if (Frame() == nullptr || label == nullptr || !label->Enabled() || label->Text().empty()) {
        return nullptr;
    }
    return label;
}

Engine::UiRect TextBackdrop::DrawnRect(const Engine::Font* font, float scale) const {
    const Engine::TextLabel* label = ShownLabel();
    // Nothing drawn means an empty rectangle, by the same conditions on label, font and alpha that
    // Draw applies.
    if (label == nullptr || font == nullptr || color.a <= 0.0f) {
        return {};
    }
    const Engine::UiRect text = label->TextRect(*font, scale);
    // With padding (28, 12) at scale 2, text at (100, 50) sized (200, 40) gives a panel at (44,
    // 26) sized (312, 88).
    return Engine::UiRect{text.Min - _padding * scale, text.Size + _padding * (2.0f * scale)};
}

void TextBackdrop::Draw(const Engine::UiDrawContext& context) const {
    if (ShownLabel() == nullptr || context.DefaultFont == nullptr) {
        return;
    }
    const glm::vec4 color = LinearColor(context);
    if (color.a <= 0.0f) {
        return;
    }
    const Engine::UiRect panel = DrawnRect(context.DefaultFont, context.Scale);
    const float scale = context.Scale;
    // The edges are rounded, not the size, so the pieces below share whole-pixel borders and show
    // no seams.
    const float x0 = std::round(panel.Min.x);
    const float x1 = std::round(panel.Max().x);
    const float y0 = std::round(panel.Min.y);
    const float y1 = std::round(panel.Max().y);
    // The radius stops at half the shorter side: at scale 1 a 300 by 40 panel turns 22 into 20.
    const float r =
        std::round(std::clamp(_cornerRadius * scale, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f));
    Engine::IRenderer& renderer = context.Renderer;
    const Engine::Sprite* corners[4] = {Corner(context, kBottomLeft), Corner(context, kBottomRight),
                                        Corner(context, kTopLeft), Corner(context, kTopRight)};
    // The four quarters are cut together, so checking the first stands for all of them.
    if (r < 1.0f || corners[0] == nullptr) {
        renderer.DrawRect({x0, y0}, {x1 - x0, y1 - y0}, color);
        return;
    }
    // The panel is divided into a full-height middle, two side strips and the corners, since a
    // translucent colour laid over itself would look darker there.
    renderer.DrawRect({x0 + r, y0}, {x1 - x0 - 2.0f * r, y1 - y0}, color);
    // When the corners meet, as with radius 20 on a height of 40, there is no room for side
    // strips.
    if (y1 - y0 > 2.0f * r) {
        renderer.DrawRect({x0, y0 + r}, {r, y1 - y0 - 2.0f * r}, color);
        renderer.DrawRect({x1 - r, y0 + r}, {r, y1 - y0 - 2.0f * r}, color);
    }
    renderer.DrawSprite(*corners[kBottomLeft], {x0, y0}, {r, r}, color);
    renderer.DrawSprite(*corners[kBottomRight], {x1 - r, y0}, {r, r}, color);
    renderer.DrawSprite(*corners[kTopLeft], {x0, y1 - r}, {r, r}, color);
    renderer.DrawSprite(*corners[kTopRight], {x1 - r, y1 - r}, {r, r}, color);
}

}  // namespace ProjectGrimhalde
