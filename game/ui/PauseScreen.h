#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/ui/UIScreen.h"

namespace Engine {
class Button;
}

namespace ProjectGrimhalde {

/// The pause panel. While its object is active game time stands still: activation freezes time
/// and then announces OnPauseScreenOpen; deactivation (also when the scene unloads) sets time
/// back to normal. Its object is authored inactive so a play scene starts unfrozen.
///
/// Its "Main menu" button saves the progress, as quitting does, and goes back to the main menu.
class PauseScreen final : public UIScreen {
    ENGINE_OBJECT(PauseScreen, UIScreen)
public:
    static void Reflect(Engine::TypeBuilder<PauseScreen>& type);

    /// Wires the screen in code (tests); scenes set the same fields.
    void Setup(Engine::Button* continueButton, Engine::Button* mainMenuButton = nullptr);

    /// Raised by a click on the continue button, after OnPauseScreenClose was published (time
    /// is still frozen then).
    Engine::Event<> OnContinueButtonClick;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleContinueButtonClick();
    void HandleMainMenuButtonClick();

    Engine::Handle<Engine::Button> _continueButton;
    Engine::Handle<Engine::Button> _mainMenuButton;
};

}  // namespace ProjectGrimhalde
