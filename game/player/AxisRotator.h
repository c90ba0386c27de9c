#pragma once

#include "engine/core/Component.h"

/// The free-standing spinner any scene object may carry (a ceiling fan, a swaying lamp): turns
/// its object about the chosen local axes at `speed` degrees per second. A forward and a reverse
/// flag on one axis cancel out. It belongs to no game namespace, so scenes name it plainly.
class Rotator final : public Engine::Component {
    ENGINE_OBJECT(Rotator, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<Rotator>& type);

    float speed = 0.0f;
    bool ForwardX = false;
    bool ForwardY = false;
    bool ForwardZ = false;
    bool ReverseX = false;
    bool ReverseY = false;
    bool ReverseZ = false;

protected:
    void Update() override;
};
