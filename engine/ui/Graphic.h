#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Font;
class LayoutFrame;

/// Base of the widgets that draw something in their frame: images and text labels. Colors are
/// display (sRGB) colors from 0 to 1, as authored; alpha fades. A graphic without a
/// LayoutFrame on its object draws nothing.
class Graphic : public Component {
    ENGINE_OBJECT(Graphic, Component)
public:
    static void Reflect(TypeBuilder<Graphic>& type);

    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    /// A soft backdrop (a glow or a shade fading out to its edges) that may reach past the
    /// window, which crops it as a frame crops a picture; every other widget lies inside it.
    bool IsBackdrop() const { return _backdrop; }
    void SetBackdrop(bool backdrop) { _backdrop = backdrop; }

    /// The frame on the same object, or nullptr.
    LayoutFrame* Frame() const;
    /// Where the picture goes, canvas units: its frame, or, for a frame that covers the whole
    /// safe area (a screen's shade), the whole screen as well, so that a notch's strip is not
    /// left uncovered. Only what is drawn reaches past the safe area; touches keep the frame.
    UiRect PaintedRect() const;

    /// Draws the widget; called by the UI system in draw order.
    virtual void Draw(const UiDrawContext& context) const = 0;
    /// The screen rectangle (pixels, y up) the widget draws over with `font` at `scale` screen
    /// pixels per canvas unit: its frame, unless the widget draws elsewhere (text may reach past
    /// its frame). Zero-sized when it draws nothing.
    virtual UiRect DrawnRect(const Font* font, float scale) const;

protected:
    /// `color` times the context's tint, in linear light as the renderer wants it.
    glm::vec4 LinearColor(const UiDrawContext& context) const;

    Engine::Color color;

private:
    bool _backdrop = false;
};

}  // namespace Engine
