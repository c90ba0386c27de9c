#pragma once

#include <glm/vec4.hpp>

namespace Engine {

class Font;
class IRenderer;
class UiSpriteLibrary;

/// What a widget needs to draw itself.
struct UiDrawContext {
    IRenderer& Renderer;
    const UiSpriteLibrary& Sprites;
    /// The default font; nullptr when none is loaded (labels then draw nothing).
    Font* DefaultFont = nullptr;
    /// Screen pixels per canvas unit.
    float Scale = 1.0f;
    /// Multiplies every color drawn: the dimming of a pressed or disabled control's subtree.
    glm::vec4 Tint{1.0f};
};

}  // namespace Engine
