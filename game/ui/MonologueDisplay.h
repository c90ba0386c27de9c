#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/contracts/Display.h"

namespace Engine {
class TextLabel;
}

namespace ProjectGrimhalde {

/// The HUD line of the player's monologue: one line at a time, cleared after its own time in
/// scaled game time (it stays while the game is paused). A new line replaces the old one at once
/// and restarts the clock.
class MonologueDisplay final : public Display {
    ENGINE_OBJECT(MonologueDisplay, Display)
public:
    static void Reflect(Engine::TypeBuilder<MonologueDisplay>& type);

    void ShowMonologue(const std::string& monologue, float displayingTime);
    /// Empties the line; run as a scheduled call.
    void ClearText();
    /// The line on screen; empty when none.
    std::string Text() const;

private:
    Engine::Handle<Engine::TextLabel> _monologueText;
};

}  // namespace ProjectGrimhalde
