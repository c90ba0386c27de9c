/*
 * Marks its game object to outlive scene loads before the singleton's Awake runs.
 */
#include "game/flow/UndestroyableParent.h"

namespace ProjectGrimhalde {

void UndestroyableParent::Awake() {
    GetWorld().DontDestroyOnLoad(GetGameObject());
    MonoSingleton<UndestroyableParent>::Awake();
}

}  // namespace ProjectGrimhalde
