#pragma once

#include "game/flow/MonoSingleton.h"

namespace ProjectGrimhalde {

/// Its scene object, and everything on or under it, survives every scene load. A second one is
/// marked too and then destroyed, whole.
class UndestroyableParent : public MonoSingleton<UndestroyableParent> {
    ENGINE_OBJECT(UndestroyableParent, MonoSingleton<UndestroyableParent>)
protected:
    void Awake() override;
};

}  // namespace ProjectGrimhalde
