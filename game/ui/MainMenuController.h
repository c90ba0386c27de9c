#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The main menu. The play button's caption says whether a run is saved; pressing it hides both
/// buttons and plays the walk up to the mansion's door ("Entrance to mansion"), whose events
/// open the door with its sound and, at the end, load the scene the player was last in. The
/// quit button closes the application.
///
/// With a saved run the menu also offers "New game": it asks to confirm (its dialog's yes and no
/// buttons); yes deletes the progress, as giving up on the death screen does, and enters the
/// mansion as "Start" would; no goes back to the menu's buttons.
class MainMenuController final : public Engine::Component {
    ENGINE_OBJECT(MainMenuController, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<MainMenuController>& type);

    static constexpr const char* EntranceStateName = "Entrance to mansion";

    void HandlePlayButtonClick();
    /// Called by the entrance animation when the door opens.
    void PlayDoorOpeningSound();
    /// Called by the entrance animation at its end.
    void HandleMansionEnteringAnimationEnd();
    void QuitGame();
    void HandleNewGameButtonClick();
    void HandleNewGameConfirmed();
    void HandleNewGameCancelled();

    const Engine::TextLabel* PlayButtonText() const;
    const Engine::Button* NewGameButton() const;
    const Engine::GameObject* NewGameDialog() const;

protected:
    void Start() override;

private:
    void DisableUI();
    void ShowMenuButtons(bool shown);

    Engine::Handle<Engine::Button> _playButton;
    Engine::Handle<Engine::Button> _quitButton;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::AudioSource> _doorAudioSource;
    Engine::Handle<Engine::AudioSource> _buttonClickAudioSource;
    Engine::Handle<Engine::TextLabel> _playButtonText;
    Engine::Handle<Engine::Button> _newGameButton;
    Engine::Handle<Engine::GameObject> _newGameDialog;
    Engine::Handle<Engine::Button> _confirmNewGameButton;
    Engine::Handle<Engine::Button> _cancelNewGameButton;
};

}  // namespace ProjectGrimhalde
