/*
 * Turns a label's string, font size and alignments into one DrawText call. Draw takes the frame's
 * rectangle in canvas units, scales it and the font size to screen pixels, and derives an anchor
 * point: horizontal alignment picks its x, vertical alignment its y. The vertical part needs the
 * text's height, which is measured only when the text, pixel size or font differs from the last
 * measurement; the mutable members hold that result between calls of the const Draw.
 */
#include "engine/ui/TextLabel.h"

#include "engine/core/FieldCodecs.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/LayoutFrame.h"

template <>
struct Engine::EnumTraits<Engine::TextHorizontalAlign> {
    static constexpr EnumEntry<TextHorizontalAlign> entries[] = {
        {TextHorizontalAlign::Left, "Left"},
        {TextHorizontalAlign::Centre, "Centre"},
        {TextHorizontalAlign::Right, "Right"}};
};
template <>
struct Engine::EnumTraits<Engine::TextVerticalAlign> {
    static constexpr EnumEntry<TextVerticalAlign> entries[] = {
        {TextVerticalAlign::Top, "Top"},
        {TextVerticalAlign::Middle, "Middle"},
        {TextVerticalAlign::Bottom, "Bottom"}};
};

namespace Engine {

void TextLabel::Reflect(TypeBuilder<TextLabel>& type) {
    type.Field("_text", &TextLabel::_text)
        .Field("_fontSize", &TextLabel::_fontSize)
        .Field("_horizontalAlign", &TextLabel::_horizontalAlign)
        .Field("_verticalAlign", &TextLabel::_verticalAlign);
}

void TextLabel::Draw(const UiDrawContext& context) const {
    const LayoutFrame* frame = Frame();
    if (frame == nullptr || context.DefaultFont == nullptr || _text.empty()) {
        return;
    }
    TextStyle style;
    style.SizePixels = _fontSize * context.Scale;
    style.Colour = LinearColour(context);
    // Invisible or sub-pixel text leaves before any measuring: a font size of 40 at scale 0.02 is
    // 0.8 pixels and draws nothing.
    if (style.Colour.a <= 0.0f || style.SizePixels < 1.0f) {
        return;
    }
    const UiRect rect = frame->Rect();
    const glm::vec2 min = rect.Min * context.Scale;
    const glm::vec2 size = rect.Size * context.Scale;
    glm::vec2 anchor;
    switch (_horizontalAlign) {
        case TextHorizontalAlign::Left:
            style.Align = TextAlign::Left;
            anchor.x = min.x;
            break;
        case TextHorizontalAlign::Centre:
            style.Align = TextAlign::Centre;
            anchor.x = min.x + size.x * 0.5f;
            break;
        case TextHorizontalAlign::Right:
            style.Align = TextAlign::Right;
            anchor.x = min.x + size.x;
            break;
    }
    // The pixel size is part of the key, so a change of canvas scale measures again even when the
    // font size is the same. The initial size of -1 can match no size that gets this far.
    if (_measuredFont != context.DefaultFont || _measuredSize != style.SizePixels ||
        _measuredText != _text) {
        _measuredHeight = context.DefaultFont->MeasureText(_text, style.SizePixels).y;
        _measuredFont = context.DefaultFont;
        _measuredSize = style.SizePixels;
        _measuredText = _text;
    }
    const float height = _measuredHeight;
    // The anchor's y is the top edge of the text, with y growing upwards. With min.y 100, size.y
    // 60 and a height of 20, Top gives 160, Middle 140 and Bottom 120, so middle text spans 120 to
    // 140 around the frame's centre at 130.
    switch (_verticalAlign) {
        case TextVerticalAlign::Top:
            anchor.y = min.y + size.y;
            break;
        case TextVerticalAlign::Middle:
            anchor.y = min.y + (size.y + height) * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            anchor.y = min.y + height;
            break;
    }
    context.Renderer.DrawText(*context.DefaultFont, _text, anchor, style);
}

}  // namespace Engine
