#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Animator;
class AudioSource;
class Button;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The main menu. The play button's caption says whether a run is saved; pressing it hides both
/// buttons and plays the walk up to the mansion's door ("Entrance to mansion"), whose events
/// open the door with its sound and, at the end, load the scene the player was last in. The
/// quit button closes the application.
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

    const Engine::TextLabel* PlayButtonText() const;

protected:
    void Start() override;

private:
    void DisableUI();

    Engine::Handle<Engine::Button> _playButton;
    Engine::Handle<Engine::Button> _quitButton;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<Engine::AudioSource> _doorAudioSource;
    Engine::Handle<Engine::AudioSource> _buttonClickAudioSource;
    Engine::Handle<Engine::TextLabel> _playButtonText;
};

}  // namespace ProjectGrimhalde
