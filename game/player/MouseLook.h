#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class Button;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

class PlayerViewing;

/// Looking around with the mouse on a desktop. While the option is on and the game is being
/// played (the pause button shown, the application focused, game time running) the pointer is
/// captured, and its motion turns the view as a swipe across the same share of the screen's
/// width would (PlayerViewing::LookBy), at the look sensitivity, whatever the frame rate. Any
/// screen (paused, caught, the photo taken: the pause button is hidden then), a focus loss or
/// leaving the scene lets the pointer go.
///
/// The option lives in the player's options file (`MouseLook`); until the player switches it
/// with the pause screen's toggle button it is on when the machine has a mouse and no touch
/// screen. The toggle's label says which it is.
class MouseLook final : public Engine::Component {
    ENGINE_OBJECT(MouseLook, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<MouseLook>& type);

    static constexpr const char* OnCaption = "Mouse look: on";
    static constexpr const char* OffCaption = "Mouse look: off";

    bool IsOn() const { return _on; }
    /// True while the pointer is captured for looking.
    bool IsHoldingPointer() const { return _holding; }
    /// The toggle button's click: switches the option and keeps it in the options file.
    void Toggle();

    /// Scene wiring for tests and tools; call before the component awakes.
    void Setup(PlayerViewing* viewing, Engine::Button* pauseButton, Engine::Button* toggleButton,
               Engine::TextLabel* toggleLabel);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    bool ShouldHoldPointer() const;
    void Hold(bool hold);
    void ShowCaption() const;

    Engine::Handle<PlayerViewing> _viewing;
    Engine::Handle<Engine::Button> _pauseButton;
    Engine::Handle<Engine::Button> _toggleButton;
    Engine::Handle<Engine::TextLabel> _toggleLabel;
    bool _on = false;
    bool _holding = false;
    bool _hasFocus = true;
    std::uint64_t _optionsRevision = 0;
};

}  // namespace ProjectGrimhalde
