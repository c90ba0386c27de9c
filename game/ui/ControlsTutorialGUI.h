#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Engine {
class FloatingJoystick;
class GameObject;
}  // namespace Engine

namespace ProjectGrimhalde {

/// The touch-control hints of a first run: shown when the saved progress has not yet seen the
/// joystick move, dismissed for good (and saved at once) the first frame it does.
class ControlsTutorialGUI final : public Engine::Component {
    ENGINE_OBJECT(ControlsTutorialGUI, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ControlsTutorialGUI>& type);

    /// Wires the tutorial in code (tests); scenes set the same fields.
    void Setup(Engine::GameObject* mobile, Engine::FloatingJoystick* movementJoystick);

    /// Whether the hints are on screen now.
    bool HintsShown() const;

    /// Switches the per-frame check off and hides the tutorial's own object.
    void Disable();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Engine::GameObject> _mobile;
    Engine::Handle<Engine::FloatingJoystick> _movementJoystick;
};

}  // namespace ProjectGrimhalde
