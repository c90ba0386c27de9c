#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace ProjectGrimhalde {

/// Puts the jewellery box at one of its authored points, drawn once per progress
/// (JewerlyBoxPositionIndex 99) and kept. Saved indices 0, 1 and 2 are restored; any other
/// leaves the box where the scene put it. A draw is saved at once only in the cellar.
class JewerlyBoxAppearingBehavior final : public Engine::Component {
    ENGINE_OBJECT(JewerlyBoxAppearingBehavior, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<JewerlyBoxAppearingBehavior>& type);

    /// The box at the point's world position with the point's local rotation.
    void Appear(const Engine::Transform& point);
    /// Draws a point and records its index; nullptr when there are no points.
    Engine::Transform* GetRandomPoint();

protected:
    void Start() override;

private:
    std::vector<Engine::Handle<Engine::Transform>> _points;
};

}  // namespace ProjectGrimhalde
