#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Button;
}

namespace ProjectGrimhalde {

/// The keys and controller buttons desktop players expect, beside the on-screen buttons, each one
/// a press of the button it stands for. The keys are the player's (GameControls; the defaults
/// named here): Esc (and a phone's Back, and a pad's Start) presses the pause button, or Continue
/// while the pause screen shows, and a pad's B presses Continue only; E (and a pad's A) presses
/// the hand (use) button, and so does a left click while mouse-look holds the pointer; F (and a
/// pad's X) presses the torch button. A pad unplugged during play
/// presses the pause button. A key whose button is hidden or not usable does nothing: Esc after
/// a catch or the photo, E and F while paused.
class DesktopControls final : public Engine::Component {
    ENGINE_OBJECT(DesktopControls, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<DesktopControls>& type);

    /// Scene wiring for tests and tools.
    void Setup(Engine::Button* pauseButton, Engine::Button* continueButton,
               Engine::Button* interactionButton, Engine::Button* flashlightButton);

protected:
    void Update() override;

private:
    Engine::Handle<Engine::Button> _pauseButton;
    Engine::Handle<Engine::Button> _continueButton;
    Engine::Handle<Engine::Button> _interactionButton;
    Engine::Handle<Engine::Button> _flashlightButton;
};

}  // namespace ProjectGrimhalde
