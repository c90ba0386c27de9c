#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Subscription.h"
#include "game/flow/GameEvent.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace ProjectGrimhalde {

class PauseScreen;

/// Shows and hides the in-play HUD of a play scene: the pause button opens the pause screen
/// (hiding the HUD group and the pause button), its continue button closes it again; a catch
/// hides the HUD group and the pause button, the framed photo hides the flashlight and pause
/// buttons. Nothing shows them again within the scene.
///
/// When the application loses focus (window, or sent to the background) the progress is saved
/// at once, and if the pause button is shown the pause screen opens as if it had been pressed:
/// a player who comes back finds the game waiting for Continue.
class UIController final : public Engine::Component {
    ENGINE_OBJECT(UIController, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<UIController>& type);

    /// Wires the controller in code (tests); scenes set the same fields.
    void Setup(Engine::GameObject* playerUI, PauseScreen* pauseScreen, Engine::Button* pauseButton,
               Engine::Button* flashlightButton);

    /// Opens the pause screen as the pause button does, if the button is shown now (a window
    /// that loses focus pauses the game this way). Returns whether it opened.
    bool PauseAsIfButtonPressed();

    const Engine::GameObject* PlayerUI() const;
    const Engine::Button* PauseButton() const;
    const Engine::Button* FlashlightButton() const;
    const PauseScreen* GetPauseScreen() const;

protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void HandleGameEvent(GameEvent gameEvent);
    void EnablePlayerUI();
    void DisablePlayerUI();
    void EnablePauseButton();
    void DisablePauseButton();
    void DisableFlashlightButton();
    void EnablePauseScreen();
    void DisablePauseScreen();

    Engine::Handle<Engine::GameObject> _playerUI;
    Engine::Handle<PauseScreen> _pauseScreen;
    Engine::Handle<Engine::Button> _pauseButton;
    Engine::Handle<Engine::Button> _flashlightButton;
    // One per opening of the pause screen, released by the continue that closes it.
    std::vector<Engine::Subscription> _continueClicks;
};

}  // namespace ProjectGrimhalde
