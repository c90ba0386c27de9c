/*
 * Lays out and draws a text label. Drawing and the query for the text's screen rectangle both go
 * through `Place`, which breaks the lines, measures them and finds the point to draw from. Its
 * result is cached in mutable members, so a label that stays the same is not wrapped and measured
 * again on each call. Font size and frame are scaled to screen pixels first, and all measuring is
 * done in those.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>

#include <string>
#include <string_view>

#include "engine/core/FieldCodecs.h"
#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/LayoutFrame.h"

// A specialization has to be declared before the code that instantiates it, so both stand above
// `Reflect`. A value added to either enum also needs a case in `Place`, where the anchor's
// coordinate would otherwise stay 0.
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

// The measuring cache and the shared size factor are left out: the first is rebuilt on demand, the
// second belongs to no single label.
void TextLabel::Reflect(TypeBuilder<TextLabel>& type) {
    type.Field("_text", &TextLabel::_text)
        .Field("_fontSize", &TextLabel::_fontSize)
        .Field("_horizontalAlign", &TextLabel::_horizontalAlign)
        .Field("_verticalAlign", &TextLabel::_verticalAlign)
        .Field("_wrap", &TextLabel::_wrap);
}

namespace {

/// `text` with each line wider than `width` pixels broken at its last space that fits.
std::string Wrapped(const Font& font, const std::string& text, float sizePixels, float width) {
    std::string out;
    std::size_t lineStart = 0;
    // The test is `<=` so that text ending in '\n' gets one more pass, for its empty last line.
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        // Each pass splits off one line and measures the rest again. If "one two" fits but "one
        // two three" doesn't, "one two" goes out and "three" stays. The space at the break is
        // dropped, so every pass shortens the line and the loop ends.
        while (font.MeasureText(line, sizePixels).x > width) {
            std::size_t cut = std::string::npos;
            for (std::size_t space = line.find(' '); space != std::string::npos;
                 space = line.find(' ', space + 1)) {
                if (font.MeasureText(std::string_view(line).substr(0, space), sizePixels).x >
                    width) {
                    break;
                }
                cut = space;
            }
            if (cut == std::string::npos) {
                break;  // one word wider than the frame
            }
            out += line.substr(0, cut);
            out += '\n';
            line.erase(0, cut + 1);
        }
        out += line;
        if (lineEnd == text.size()) {
            break;
        }
        out += '\n';
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace

// The caller must have checked that there is a frame. `Anchor.y` is the top of the text block,
// whatever the alignment, while `Anchor.x` is its left edge, centre or right edge.
TextLabel::Placement TextLabel::Place(const Font& font, float sizePixels, float scale) const {
    const UiRect rect = Frame()->Rect();
    const glm::vec2 min = rect.Min * scale;
    const glm::vec2 size = rect.Size * scale;
    Placement placement;
    switch (_horizontalAlign) {
        case TextHorizontalAlign::Left:
            placement.Anchor.x = min.x;
            break;
        case TextHorizontalAlign::Centre:
            placement.Anchor.x = min.x + size.x * 0.5f;
            break;
        case TextHorizontalAlign::Right:
            placement.Anchor.x = min.x + size.x;
            break;
    }
    // Without wrapping the width has no effect on the text, so a fixed -1 keeps a resized frame
    // from causing a new measurement.
    const float width = _wrap ? size.x : -1.0f;
    // Compares with the unwrapped source text, since `_shownText` may hold added line breaks.
    if (_measuredFont != &font || _measuredPixels != sizePixels || _measuredText != _text ||
        _measuredWidth != width) {
        _shownText = _wrap ? Wrapped(font, _text, sizePixels, width) : _text;
        _measuredExtent = font.MeasureText(_shownText, sizePixels);
        _measuredFont = &font;
        _measuredPixels = sizePixels;
        _measuredText = _text;
        _measuredWidth = width;
    }
    placement.Size = _measuredExtent;
    const float height = placement.Size.y;
    switch (_verticalAlign) {
        case TextVerticalAlign::Top:
            placement.Anchor.y = min.y + size.y;
            break;
        case TextVerticalAlign::Middle:
            // Centres the block: with the frame from 100 to 160 and a height of 40, the top is 100
            // + (60 + 40) / 2 = 150 and the bottom 110, leaving 10 on either side.
            placement.Anchor.y = min.y + (size.y + height) * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            placement.Anchor.y = min.y + height;
            break;
    }
    return placement;
}

void TextLabel::SetSizeScale(float scale) {
    // Zero, negative, infinite and NaN factors reset the scale to 1 rather than keep the previous
    // one.
    s_sizeScale = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

UiRect TextLabel::TextRect(const Font& font, float scale) const {
    if (Frame() == nullptr || _text.empty()) {
        return {};
    }
    const Placement placement = Place(font, DrawnFontSize() * scale, scale);
    // Turns the anchor into the left edge: centred text 80 wide with its anchor at 300 starts at
    // 260.
    float left = placement.Anchor.x;
    if (_horizontalAlign == TextHorizontalAlign::Centre) {
        left -= placement.Size.x * 0.5f;
    } else if (_horizontalAlign == TextHorizontalAlign::Right) {
        left -= placement.Size.x;
    }
    return UiRect{{left, placement.Anchor.y - placement.Size.y}, placement.Size};
}

UiRect TextLabel::DrawnRect(const Font* font, float scale) const {
    if (font == nullptr || color.a <= 0.0f) {
        return {};
    }
    return TextRect(*font, scale);
}

void TextLabel::Draw(const UiDrawContext& context) const {
    if (Frame() == nullptr || context.DefaultFont == nullptr || _text.empty()) {
        return;
    }
    TextStyle style;
    style.SizePixels = DrawnFontSize() * context.Scale;
    style.Color = LinearColor(context);
    // Text that is fully transparent or smaller than one pixel is dropped before any measuring.
    if (style.Color.a <= 0.0f || style.SizePixels < 1.0f) {
        return;
    }
    switch (_horizontalAlign) {
        case TextHorizontalAlign::Left:
            style.Align = TextAlign::Left;
            break;
        case TextHorizontalAlign::Centre:
            style.Align = TextAlign::Centre;
            break;
        case TextHorizontalAlign::Right:
            style.Align = TextAlign::Right;
            break;
    }
    // `Place` has to run before `DrawText`, because it also brings `_shownText` up to date.
    const Placement placement = Place(*context.DefaultFont, style.SizePixels, context.Scale);
    context.Renderer.DrawText(*context.DefaultFont, _shownText, placement.Anchor, style);
}

}  // namespace Engine
