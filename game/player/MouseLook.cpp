/*
 * Decides each frame whether the pointer should be captured, and while it is, passes its motion to
 * the viewing behaviour. The on/off choice is kept in GameOptions, and a copy here follows it by
 * revision number. Every capture and release goes through Hold, which remembers the current state,
 * so Update, the loss of focus and disabling can all ask for what they need without tracking it
 * themselves.
 */
#include "game/player/MouseLook.h"

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/player/PlayerViewing.h"

namespace ProjectGrimhalde {

void MouseLook::Reflect(Engine::TypeBuilder<MouseLook>& type) {
    type.Field("_viewing", &MouseLook::_viewing)
        .Field("_pauseButton", &MouseLook::_pauseButton)
        .Field("_toggleButton", &MouseLook::_toggleButton)
        .Field("_toggleLabel", &MouseLook::_toggleLabel)
        .Method("Toggle", &MouseLook::Toggle);
}

void MouseLook::Setup(PlayerViewing* viewing, Engine::Button* pauseButton,
                      Engine::Button* toggleButton, Engine::TextLabel* toggleLabel) {
    _viewing = viewing;
    _pauseButton = pauseButton;
    _toggleButton = toggleButton;
    _toggleLabel = toggleLabel;
}

void MouseLook::Awake() {
    const PlayerOptions& options = GameOptions::Current();
    _optionsRevision = GameOptions::Revision();
    // A saved choice wins, even when it is off; the machine's devices count only while the option
    // is unset.
    if (options.MouseLook) {
        _on = *options.MouseLook;
    } else {
        const Engine::InputSystem* input = Engine::Input::System();
        _on = input != nullptr && input->HasMouse() && !input->HasTouchScreen();
    }
    _hasFocus = GetWorld().ApplicationHasFocus();
    if (Engine::Button* toggle = _toggleButton.Get()) {
        toggle->OnClick().AddListener(this, &MouseLook::Toggle);
    }
    ShowCaption();
}

void MouseLook::Toggle() {
    _on = !_on;
    PlayerOptions options = GameOptions::Current();
    options.MouseLook = _on;
    GameOptions::Change(options);
    // The revision is taken after the change, so Update does not process the player's own click
    // again.
    _optionsRevision = GameOptions::Revision();
    ShowCaption();
}

void MouseLook::Update() {
    // The settings screen and the `option` command switch it too.
    if (const std::uint64_t revision = GameOptions::Revision(); revision != _optionsRevision) {
        _optionsRevision = revision;
        // An unset option leaves the present state alone, so a change to some other option does
        // not switch mouse look.
        if (const std::optional<bool> chosen = GameOptions::Current().MouseLook;
            chosen && *chosen != _on) {
            _on = *chosen;
            ShowCaption();
        }
    }
    // The capture is settled before the motion is read, so in a frame that ends the hold the view
    // no longer turns.
    Hold(ShouldHoldPointer());
    Engine::InputSystem* input = Engine::Input::System();
    PlayerViewing* viewing = _viewing.Get();
    if (!_holding || input == nullptr || viewing == nullptr) {
        return;
    }
    const glm::vec2 motion = input->PointerMotion();
    const float width = static_cast<float>(input->ScreenSize().x);
    if (motion != glm::vec2(0.0f) && width > 0.0f) {
        // Both axes are divided by the width, so equal motion across and up gives equal amounts:
        // 96 pixels on a screen 1920 wide is 0.05 either way. The check above prevents a division
        // by a zero width.
        viewing->LookBy(motion / width);
    }
}

void MouseLook::OnDisable() {
    Hold(false);
}

void MouseLook::OnApplicationFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    if (!hasFocus) {
        // Lets go at once instead of waiting for the next Update.
        Hold(false);
    }
}

bool MouseLook::ShouldHoldPointer() const {
    const Engine::Button* pauseButton = _pauseButton.Get();
    const PlayerViewing* viewing = _viewing.Get();
    return _on && _hasFocus && Engine::Time::TimeScale() > 0.0f && pauseButton != nullptr &&
           pauseButton->GetGameObject().ActiveInHierarchy() && viewing != nullptr &&
           viewing->IsActiveAndEnabled();
}

void MouseLook::Hold(bool hold) {
    // The input system is called only when the state changes, so a repeated request costs nothing,
    // and a release without a hold leaves the capture setting untouched.
    if (hold == _holding) {
        return;
    }
    _holding = hold;
    if (Engine::InputSystem* input = Engine::Input::System()) {
        input->SetPointerCaptured(hold);
    }
}

void MouseLook::ShowCaption() const {
    if (Engine::TextLabel* label = _toggleLabel.Get()) {
        label->SetText(_on ? OnCaption : OffCaption);
    }
}

}  // namespace ProjectGrimhalde
