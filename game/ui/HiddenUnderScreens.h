#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/GameEvent.h"

namespace Engine {
class MeshRenderer;
}  // namespace Engine

namespace ProjectGrimhalde {

/// Hides the 3D models on and below its object while the pause screen shows: what the player
/// holds before the camera (the torch) is drawn over the rest of the scene, and would otherwise
/// show through the screen's backdrop beside its controls. Only the renderers it switched off
/// come back when the screen closes.
class HiddenUnderScreens final : public Engine::Component {
    ENGINE_OBJECT(HiddenUnderScreens, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<HiddenUnderScreens>& type);

    /// True while it keeps the models hidden.
    bool IsHiding() const { return _hiding; }

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);
    void Hide();
    void Show();

    std::vector<Engine::Handle<Engine::MeshRenderer>> _hidden;
    bool _hiding = false;
};

}  // namespace ProjectGrimhalde
