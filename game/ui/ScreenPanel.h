#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Engine {
class GameObject;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// An object of the interface under `parent`, with a layout frame.
Engine::GameObject& AddInterfaceObject(Engine::GameObject& parent, const std::string& name);

/// A screen drawn over the others, built in code: its own canvas (sort order `sortOrder`, laid
/// out as the game's screens are) under `owner`, and a backdrop over the whole window that is a
/// button too (one no focus rests on), so a finger beside the screen's controls does not reach
/// the screen below.
Engine::GameObject& AddScreenPanel(Engine::GameObject& owner, const std::string& name,
                                   const std::string& backdropName, int sortOrder,
                                   const Engine::Color& backdrop);

}  // namespace ProjectGrimhalde
