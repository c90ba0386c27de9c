/*
 * Gives game code static access to physics queries by forwarding them to the PhysicsSystem of
 * whichever world is current at the time of the call. The only state kept here is the process-wide
 * trigger setting and a flag that limits the missing-system error to one log line.
 */
#include "engine/physics/Physics.h"

#include <spdlog/spdlog.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {

namespace {

bool queriesHitTriggers = true;

PhysicsSystem* CurrentSystem() {
    const World* world = World::Current();
    PhysicsSystem* system = world != nullptr ? PhysicsSystem::Of(*world) : nullptr;
    if (system == nullptr) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            spdlog::error(
                "physics: a query ran without a world with a PhysicsSystem; it finds "
                "nothing");
        }
    }
    return system;
}

}  // namespace

// Without a system this returns false and leaves `hit` untouched, so read `hit` only after a true
// result.
bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask) {
    const PhysicsSystem* system = CurrentSystem();
    return system != nullptr && system->Raycast(origin, direction, maxDistance, hit, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 center, float radius, uint32_t layerMask) {
    const PhysicsSystem* system = CurrentSystem();
    return system != nullptr ? system->OverlapSphere(center, radius, layerMask)
                             : std::vector<Collider*>{};
}

// The setting is stored before the lookup, so it holds even with no world yet. The lookup avoids
// CurrentSystem because a missing system is no error here.
void Physics::SetQueriesHitTriggers(bool hitTriggers) {
    queriesHitTriggers = hitTriggers;
    if (const World* world = World::Current()) {
        if (PhysicsSystem* system = PhysicsSystem::Of(*world)) {
            system->GetPhysicsWorld().SetQueriesHitTriggers(hitTriggers);
        }
    }
}

bool Physics::QueriesHitTriggers() {
    return queriesHitTriggers;
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* system = CurrentSystem()) {
        system->SyncTransforms();
    }
}

}  // namespace Engine
