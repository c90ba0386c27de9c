#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/KeyBindings.h"

namespace Engine {
class AudioSource;
class Button;
class Canvas;
class GameObject;
class ImageWidget;
class TextLabel;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The keys screen, opened from the settings screen: one row for each action a key can be
/// chosen for (its title, and a button showing its key), a line that says what happened, and
/// "Reset keys" and Back. It is built when the component awakes, on a canvas of its own over
/// the settings screen, shown by `_openButton` and hidden by Back.
///
/// A row's button waits for the next key ("Press a key", on a warmer plate): that key becomes the
/// action's, or, if another action had it, the two swap; a key no action may have is refused and
/// the line says why. Esc (or Back, or any controller button, or a tap beside the rows) stops the
/// wait and changes nothing. Each change is written to the controls file at once (GameControls).
///
/// Objects are named `KeyFor<Action>` for a row's button (KeyForUse, KeyForForward, ...),
/// KeysResetButton, KeysBackButton and KeysMessage, for scripts and tests.
class KeysScreen final : public Engine::Component {
    ENGINE_OBJECT(KeysScreen, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<KeysScreen>& type);

    static constexpr const char* PanelName = "KeysPanel";

    bool IsOpen() const;
    void Open();
    void Close();
    /// The action whose new key is awaited.
    std::optional<ControlAction> Waiting() const { return _waiting; }

    /// Scene wiring; call before the component awakes.
    void Setup(Engine::Button* openButton, Engine::AudioSource* clickSound);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Build();
    void StartWaiting(ControlAction action);
    void StopWaiting();
    void ResetKeys();
    void Refresh();
    void Say(const std::string& message);
    void PlayClick() const;

    Engine::Handle<Engine::Button> _openButton;
    Engine::Handle<Engine::AudioSource> _clickSound;
    Engine::Handle<Engine::GameObject> _panel;
    Engine::Handle<Engine::GameObject> _content;
    std::array<Engine::TextLabel*, KeyBindings::ActionCount> _keyLabels{};
    std::array<Engine::ImageWidget*, KeyBindings::ActionCount> _plates{};
    Engine::TextLabel* _message = nullptr;
    std::optional<ControlAction> _waiting;
    glm::vec2 _laidOutFor{0.0f};
};

}  // namespace ProjectGrimhalde
