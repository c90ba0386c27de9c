#pragma once

// The walks go through the rooms' doorways. In a new game those doors stand shut, and a walker
// pushing against one for the whole run would measure a character leaning on a door, so every
// door that a player could open is opened first.

#include "engine/core/World.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"

namespace GrimhaldeBench {

inline int OpenUnlockedDoors(Engine::World& world) {
    int opened = 0;
    for (ProjectGrimhalde::Door* door : world.FindAllComponents<ProjectGrimhalde::Door>()) {
        const ProjectGrimhalde::LockingMechanism* lock = door->GetLockingMechanism();
        if (lock != nullptr && !lock->IsLocked() && !door->IsOpened()) {
            door->Open();
            ++opened;
        }
    }
    return opened;
}

}  // namespace GrimhaldeBench
