#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/flow/GameEvent.h"

namespace ProjectGrimhalde {

class Rotator;
class ShakingEffect;

/// The player's reactions to the ghost: the view shakes while she screams, and when she catches
/// him the view swings to her and the death scene follows.
class PlayerGrimhaldeInteractionBehaviour final : public Engine::Component {
    ENGINE_OBJECT(PlayerGrimhaldeInteractionBehaviour, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PlayerGrimhaldeInteractionBehaviour>& type);

    /// Seconds from the catch to the request for the death scene.
    static constexpr float CatchingDuration = 1.3f;

    void HandleCatchingEnd();

    void Setup(ShakingEffect* shakingEffect, Rotator* rotator);

protected:
    void Start() override;

private:
    void HandleGameEvent(GameEvent gameEvent);

    Engine::Handle<ShakingEffect> _shakingEffect;
    Engine::Handle<Rotator> _rotator;
};

}  // namespace ProjectGrimhalde
