#pragma once

#include "engine/core/Handle.h"
#include "game/ui/UIScreen.h"

namespace Engine {
class Button;
}

namespace ProjectGrimhalde {

/// The final scene's screen. Its one button ends the run for good: the progress is deleted and
/// the main menu opens; it never closes the application.
class FinalScreen final : public UIScreen {
    ENGINE_OBJECT(FinalScreen, UIScreen)
public:
    static void Reflect(Engine::TypeBuilder<FinalScreen>& type);

    /// Wires the screen in code (tests); call before the object wakes.
    void Setup(Engine::Button* quitButton);

protected:
    void Awake() override;

private:
    void DeleteProgressAndShowMenu();

    Engine::Handle<Engine::Button> _quitButton;
};

}  // namespace ProjectGrimhalde
