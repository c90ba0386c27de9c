#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace ProjectGrimhalde {

/// Puts the player where a mansion visit begins: the entrance on a first visit, by the trapdoor
/// once the cellar has been seen.
class PlayerAppearingBehaviour final : public Engine::Component {
    ENGINE_OBJECT(PlayerAppearingBehaviour, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<PlayerAppearingBehaviour>& type);

    /// Moves the player's root (this object's parent) to `point`; the rotation stays.
    void Appear(const Engine::Transform& point);

    void Setup(std::vector<Engine::Handle<Engine::Transform>> mansionPoints) {
        _mansionPoints = std::move(mansionPoints);
    }

protected:
    void Start() override;

private:
    std::vector<Engine::Handle<Engine::Transform>> _mansionPoints;
};

}  // namespace ProjectGrimhalde
