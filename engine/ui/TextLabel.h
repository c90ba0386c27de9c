#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace Engine {

enum class TextHorizontalAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A line or a few lines of text in its frame, in the UI system's default font. The size is in
/// canvas units (the em square's height), so text grows and shrinks with the canvas. '\n' starts
/// a new line. With `_wrap`, a line wider than the frame breaks at its last space that fits;
/// otherwise (and for a word wider than the frame) text is neither wrapped nor clipped.
class TextLabel final : public Graphic {
    ENGINE_OBJECT(TextLabel, Graphic)
public:
    static void Reflect(TypeBuilder<TextLabel>& type);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    /// The size the label is drawn at: FontSize() times the player's text size.
    float DrawnFontSize() const { return _fontSize * s_sizeScale; }
    /// One factor on every label's size (the player's text size option); 1 draws them as
    /// authored. Game thread only.
    static void SetSizeScale(float scale);
    static float SizeScale() { return s_sizeScale; }
    void SetFontSize(float size) { _fontSize = size; }
    bool Wraps() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    void SetAlignment(TextHorizontalAlign horizontal, TextVerticalAlign vertical) {
        _horizontalAlign = horizontal;
        _verticalAlign = vertical;
    }

    void Draw(const UiDrawContext& context) const override;
    /// Where the text lands on screen (pixels, y up) in `font` at `scale` screen pixels per
    /// canvas unit; it may reach past the frame. Empty (zero size) without a frame or text.
    UiRect TextRect(const Font& font, float scale) const;
    UiRect DrawnRect(const Font* font, float scale) const override;

private:
    /// The point the text is drawn from (see Font::LayoutText) and the text's measured size.
    struct Placement {
        glm::vec2 Anchor{0.0f};
        glm::vec2 Size{0.0f};
    };
    /// Measures the text (wrapped when asked) unless the text, size, frame width and font are
    /// those of the last call.
    Placement Place(const Font& font, float sizePixels, float scale) const;

    static inline float s_sizeScale = 1.0f;

    std::string _text;
    float _fontSize = 40.0f;
    TextHorizontalAlign _horizontalAlign = TextHorizontalAlign::Centre;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Middle;
    bool _wrap = false;
    // The measured height, kept until the text, the size or the font changes.
    mutable std::string _measuredText;
    mutable float _measuredWidth = -1.0f;
    mutable std::string _shownText;  // the text with the wrapping's line breaks
    mutable float _measuredPixels = -1.0f;
    mutable const Font* _measuredFont = nullptr;
    mutable glm::vec2 _measuredExtent{0.0f};
};

}  // namespace Engine
