#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace ProjectGrimhalde {

class Grimhalde;
class GrimhaldeConfig;
class Raycaster;

/// Decides when and where the ghost shows herself: after a quiet spell at the start of the
/// scene, a random whole number of seconds, then the first clear spot behind, left of or right
/// of the player; she stays a fixed time and goes. Disabling it ends the schedule for good.
class GrimhaldeAppearingBehaviour final : public Engine::Component {
    ENGINE_OBJECT(GrimhaldeAppearingBehaviour, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<GrimhaldeAppearingBehaviour>& type);

    /// Seconds of quiet at the start of every play scene, before the first random wait.
    static constexpr float QuietStart = 7.0f;
    /// Radius of the space a spot must have clear of walls, furniture and the player.
    static constexpr float ClearanceRadius = 0.2f;

    /// Tries the three spots in order and leaves her at the first that passes.
    bool TrySetAppearancePosition();
    /// Places her at `position` facing the player and tells whether she may appear there.
    bool IsCorrectPosition(const glm::vec3& position);

    /// Scene wiring for tests and tools.
    void Setup(std::shared_ptr<GrimhaldeConfig> config, Grimhalde* grimhalde,
               Engine::Transform* playerTransform, Engine::Transform* rearPoint,
               Engine::Transform* leftPoint, Engine::Transform* rightPoint, Raycaster* raycaster);

protected:
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine WaitForAppearance();
    Engine::Routine AppearAndDisappear();

    std::shared_ptr<GrimhaldeConfig> _config;
    Engine::Handle<Grimhalde> _grimhalde;
    Engine::Handle<Engine::Transform> _playerTransform;
    Engine::Handle<Engine::Transform> _rearPoint;
    Engine::Handle<Engine::Transform> _leftPoint;
    Engine::Handle<Engine::Transform> _rightPoint;
    Engine::Handle<Raycaster> _raycaster;
};

}  // namespace ProjectGrimhalde
