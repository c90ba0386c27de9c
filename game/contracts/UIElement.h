#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/contracts/IEnableable.h"

namespace ProjectGrimhalde {

/// The switchable base of every HUD element and screen. It starts not enabled, whatever the
/// authored active state of its object: only Enable and Disable change IsEnabled.
///
/// Enable activates the object first, so the element's own OnEnable (a pause screen freezing
/// time) has run when IsEnabled turns true and Enabled is raised. Disable raises Disabled while
/// the object is still active, then deactivates it.
class UIElement : public Engine::Component, public IEnableable {
    ENGINE_OBJECT(UIElement, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<UIElement>& type);

    bool IsEnabled() const final { return _isEnabled; }
    Engine::Event<>& EnabledEvent() final { return _enabled; }
    Engine::Event<>& DisabledEvent() final { return _disabled; }

    void Enable() final;
    void Disable() final;

protected:
    UIElement() = default;

private:
    bool _isEnabled = false;
    Engine::Event<> _enabled;
    Engine::Event<> _disabled;
};

}  // namespace ProjectGrimhalde
