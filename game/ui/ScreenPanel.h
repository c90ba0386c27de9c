#pragma once

#include <string>

#include "engine/core/Math.h"

#include <glm/vec2.hpp>

#include "engine/ui/TextLabel.h"

namespace Engine {
class Button;
class Canvas;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// An object of the interface under `parent`, with a layout frame.
Engine::GameObject& AddInterfaceObject(Engine::GameObject& parent, const std::string& name);

/// A label on `object`, of `size` canvas units, vertically centred.
Engine::TextLabel& AddLabel(Engine::GameObject& object, const std::string& text, float size,
                            const Engine::Color& color, Engine::TextHorizontalAlign align);

/// A button `name` under `parent` (placed by the caller through its layout frame): a plate of
/// `plate` with a centred caption `text`, returned in `caption`.
Engine::Button& AddTextButton(Engine::GameObject& parent, const std::string& name,
                              const std::string& text, float size, const Engine::Color& plate,
                              const Engine::Color& textColor,
                              Engine::TextLabel** caption = nullptr);

/// A screen drawn over the others, built in code: its own canvas (sort order `sortOrder`, laid
/// out as the game's screens are) under `owner`, and a backdrop over the whole window that is a
/// button too (one no focus rests on), so a finger beside the screen's controls does not reach
/// the screen below.
Engine::GameObject& AddScreenPanel(Engine::GameObject& owner, const std::string& name,
                                   const std::string& backdropName, int sortOrder,
                                   const Engine::Color& backdrop);

/// Sizes a panel's canvas for a screen of `pixels`: on a portrait screen, content of `narrowSize`
/// units laid out in one column gets the narrowest canvas it fits on (within the safe area), so
/// it reads larger, as long as that is narrower than the usual canvas; elsewhere the canvas is as
/// AddScreenPanel made it. True for the one-column layout.
bool FitPanelCanvas(Engine::Canvas& canvas, const glm::vec2& pixels, const glm::vec2& narrowSize);

}  // namespace ProjectGrimhalde
