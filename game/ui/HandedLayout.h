#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// The left-handed layout: while the player's `LeftHanded` option is on, the layout frames of
/// this object's direct children stand mirrored left to right (the joystick's half on the right,
/// the looking half on the left, the buttons on the other side). It follows the option when it
/// changes during play. Put one on each HUD group whose children should swap sides.
class HandedLayout final : public Engine::Component {
    ENGINE_OBJECT(HandedLayout, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<HandedLayout>& type);

    bool IsMirrored() const { return _mirrored; }

protected:
    void Awake() override;
    void Update() override;

private:
    void Follow();
    void MirrorChildren();

    bool _mirrored = false;
    std::uint64_t _appliedRevision = 0;
};

}  // namespace ProjectGrimhalde
