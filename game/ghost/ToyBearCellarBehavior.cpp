#include "game/ghost/ToyBearCellarBehavior.h"

#include <spdlog/spdlog.h>

#include "game/flow/SaveLoadSystem.h"

namespace ProjectGrimhalde {

void ToyBearCellarBehavior::Start() {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        spdlog::warn("ToyBearCellarBehavior on '{}' finds no SaveLoadSystem; the bear stays",
                     Name());
        return;
    }
    if (saves->SavableData().IsBearAppearedInCellar) {
        Disappear();
        return;
    }
    // Saved now, not when the player gets close: leaving without a look still counts.
    saves->SavableData().IsBearAppearedInCellar = true;
    saves->Save();
}

}  // namespace ProjectGrimhalde
