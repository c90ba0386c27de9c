#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Button;
}

namespace ProjectGrimhalde {

/// The main menu's way into the game until the menu's own controller, with its entrance
/// animation, takes over: the play button loads the play scene the saved progress names
/// ("Cellar" or "Mansion", compared exactly; anything else loads nothing), the quit button
/// closes the application.
class MainMenuEntry final : public Engine::Component {
    ENGINE_OBJECT(MainMenuEntry, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<MainMenuEntry>& type);

    void HandlePlayButtonClick();
    void QuitGame();

protected:
    void Start() override;

private:
    Engine::Handle<Engine::Button> _playButton;
    Engine::Handle<Engine::Button> _quitButton;
};

}  // namespace ProjectGrimhalde
