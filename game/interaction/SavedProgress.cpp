/*
 * Gives gameplay code the live progress record and a way to write it out; changes made through the
 * returned pointer stay in memory until a save runs.
 */
#include "game/interaction/SavedProgress.h"

#include <spdlog/spdlog.h>

#include "game/flow/SaveLoadSystem.h"

namespace ProjectGrimhalde {

SavableData* SavedProgress(const char* who) {
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves == nullptr) {
        spdlog::error("{}: there is no SaveLoadSystem; progress is neither read nor written", who);
        return nullptr;
    }
    return &saves->SavableData();
}

void SaveProgress() {
    if (SaveLoadSystem* saves = SaveLoadSystem::Instance()) {
        saves->Save();
    }
}

}  // namespace ProjectGrimhalde
