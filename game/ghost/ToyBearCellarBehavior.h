#pragma once

#include "game/ghost/ToyBearAppearingBehavior.h"

namespace ProjectGrimhalde {

/// The cellar's bear: it sits where the scene put it on the first visit, which counts as seen
/// at once; on every later visit it is gone, with its sound, as the scene starts.
class ToyBearCellarBehavior final : public ToyBearAppearingBehavior {
    ENGINE_OBJECT(ToyBearCellarBehavior, ToyBearAppearingBehavior)
protected:
    void Start() override;
};

}  // namespace ProjectGrimhalde
