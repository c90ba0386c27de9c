#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "game/ui/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
}  // namespace Engine
namespace Quillmere::Toolwright::Events {
class ScriptableEvent;
}

namespace ProjectGrimhalde {

/// The death scene's screen: saves the progress as it stood at the catch, shows the game-over
/// dialog after an authored delay, and offers the two ways out. The rewarded button is shared
/// with the scene's VendraAdsRewarded, which shows the ad; this screen only locks the button
/// for 3 seconds per click and continues the run when the reward channel is published. The exit
/// button deletes the progress and opens the main menu. In the player's story mode the rewarded
/// button, captioned StoryModeCaption, continues the run at once and no ad is shown.
class DeathScreen final : public UIScreen {
    ENGINE_OBJECT(DeathScreen, UIScreen)
public:
    static void Reflect(Engine::TypeBuilder<DeathScreen>& type);

    /// Wires the screen in code (tests); scenes set the same fields. Call before the object
    /// wakes.
    void Setup(Engine::TextLabel* rewardedErrorMock, Engine::Button* rewardedButton,
               Engine::Button* exitButton, Engine::GameObject* gameOverDialog,
               std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> reward,
               float timeToDialogAppearance);

    static constexpr float RewardedButtonLockSeconds = 3.0f;
    static constexpr const char* StoryModeCaption = "Continue";

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowGameOverDialog();
    void OnRewardedButtonClick();
    void EnableRewardedButtonInteractivity();
    void DisableRewardedButtonInteractivity();
    void OnRewardReceived();
    void ContinueGame();
    void DeleteProgressAndExit();
    void EnterStoryMode();

    Engine::Handle<Engine::TextLabel> _rewardedErrorMock;
    Engine::Handle<Engine::Button> _rewardedButton;
    Engine::Handle<Engine::Button> _exitButton;
    Engine::Handle<Engine::GameObject> _gameOverDialog;
    std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> _requestToRewardReceiving;
    float _timeToDialogAppearance = 2.0f;
    bool _storyMode = false;
};

}  // namespace ProjectGrimhalde
