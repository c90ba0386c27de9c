/*
 * Each frame the input is polled and turned into clicks on four on-screen buttons, so a key takes
 * the same path as a tap and runs whatever that button's listeners do. Beyond the four handles
 * nothing is kept between frames. Bindings are read afresh from GameControls on each update, so a
 * key the player has just changed works without telling this component.
 */
#include "game/ui/DesktopControls.h"

#include "engine/core/FieldCodecs.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/GameControls.h"

namespace ProjectGrimhalde {

namespace {

// True only when the button still exists and its Click() reports success. An empty handle
// therefore counts as a press that did nothing, which is what lets the pause branch fall through
// from one button to the other.
bool Press(const Engine::Handle<Engine::Button>& button) {
    Engine::Button* target = button.Get();
    return target != nullptr && target->Click();
}

}  // namespace

void DesktopControls::Reflect(Engine::TypeBuilder<DesktopControls>& type) {
    type.Field("_pauseButton", &DesktopControls::_pauseButton)
        .Field("_continueButton", &DesktopControls::_continueButton)
        .Field("_interactionButton", &DesktopControls::_interactionButton)
        .Field("_flashlightButton", &DesktopControls::_flashlightButton);
}

void DesktopControls::Setup(Engine::Button* pauseButton, Engine::Button* continueButton,
                            Engine::Button* interactionButton, Engine::Button* flashlightButton) {
    _pauseButton = pauseButton;
    _continueButton = continueButton;
    _interactionButton = interactionButton;
    _flashlightButton = flashlightButton;
}

void DesktopControls::Update() {
    const Engine::InputSystem* input = Engine::Input::System();
    if (input == nullptr) {
        return;
    }
    using Engine::Key;
    using Engine::PadButton;
    const KeyBindings& keys = GameControls::Current();
    if (input->WasKeyPressed(keys.Of(ControlAction::Pause)) || input->WasKeyPressed(Key::Back) ||
        input->WasPadPressed(PadButton::Start)) {
        // Continue first: the pause button it shows again must not reopen the screen at once.
        if (!Press(_continueButton)) {
            Press(_pauseButton);
        }
    } else if (input->WasPadPressed(PadButton::B)) {
        Press(_continueButton);  // B only backs out of the screen
    }
    if (input->WasPadRemoved()) {
        Press(_pauseButton);  // a pad pulled out mid-play leaves the player standing in the dark
    }
    if (input->WasKeyPressed(keys.Of(ControlAction::Use)) || input->WasCapturedClick() ||
        input->WasPadPressed(PadButton::A)) {
        Press(_interactionButton);
    }
    if (input->WasKeyPressed(keys.Of(ControlAction::Torch)) || input->WasPadPressed(PadButton::X)) {
        Press(_flashlightButton);
    }
}

}  // namespace ProjectGrimhalde
