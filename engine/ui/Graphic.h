#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawContext.h"

namespace Engine {

class LayoutFrame;

/// Base of the widgets that draw something in their frame: images and text labels. Colours are
/// display (sRGB) colours from 0 to 1, as authored; alpha fades. A graphic without a
/// LayoutFrame on its object draws nothing.
class Graphic : public Component {
    ENGINE_OBJECT(Graphic, Component)
public:
    static void Reflect(TypeBuilder<Graphic>& type);

    const Engine::Color& Color() const { return color; }
    void SetColor(const Engine::Color& value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    /// The frame on the same object, or nullptr.
    LayoutFrame* Frame() const;

    /// Draws the widget; called by the UI system in draw order.
    virtual void Draw(const UiDrawContext& context) const = 0;

protected:
    /// `color` times the context's tint, in linear light as the renderer wants it.
    glm::vec4 LinearColour(const UiDrawContext& context) const;

    Engine::Color color;
};

}  // namespace Engine
