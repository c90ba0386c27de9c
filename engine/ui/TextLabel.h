#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextHorizontalAlign { Left, Centre, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A line or a few lines of text in its frame, in the UI system's default font. The size is in
/// canvas units (the em square's height), so text grows and shrinks with the canvas. Text
/// longer than the frame is not wrapped or clipped; '\n' starts a new line.
class TextLabel final : public Graphic {
    ENGINE_OBJECT(TextLabel, Graphic)
public:
    static void Reflect(TypeBuilder<TextLabel>& type);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    void SetAlignment(TextHorizontalAlign horizontal, TextVerticalAlign vertical) {
        _horizontalAlign = horizontal;
        _verticalAlign = vertical;
    }

    void Draw(const UiDrawContext& context) const override;

private:
    std::string _text;
    float _fontSize = 40.0f;
    TextHorizontalAlign _horizontalAlign = TextHorizontalAlign::Centre;
    TextVerticalAlign _verticalAlign = TextVerticalAlign::Middle;
    // The measured height, kept until the text, the size or the font changes.
    mutable std::string _measuredText;
    mutable float _measuredSize = -1.0f;
    mutable const Font* _measuredFont = nullptr;
    mutable float _measuredHeight = 0.0f;
};

}  // namespace Engine
