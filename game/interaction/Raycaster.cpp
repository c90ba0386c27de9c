/*
 * Casts a ray forward from its object, either on demand with a callback or in a repeating routine
 * that publishes events. Both ways go through Cast, so they share origin, length and layers.
 * OnEnable starts the routine and OnDisable stops it.
 */
#include "game/interaction/Raycaster.h"

#include <glm/geometric.hpp>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace ProjectGrimhalde {

void Raycaster::Reflect(Engine::TypeBuilder<Raycaster>& type) {
    type.Field("_raycastTimeInterval", &Raycaster::_raycastTimeInterval)
        .Field("_rayLength", &Raycaster::_rayLength)
        .Field("_continiousMode", &Raycaster::_continiousMode);
}

Raycaster::Ray Raycaster::CreateRay() const {
    const Engine::Transform& transform = GetTransform();
    const glm::vec3 scaled = transform.Forward() * _rayLength;
    const float length = glm::length(scaled);
    Ray ray;
    ray.Origin = transform.Position();
    // Dividing by the length again gives a unit vector: a forward axis scaled to 1.75 is divided
    // by 1.75. A length near zero gives a zero direction instead of a division by zero.
    ray.Direction = length > 0.00001f ? scaled / length : glm::vec3(0.0f);
    return ray;
}

bool Raycaster::Cast(Engine::RaycastHit& hit) const {
    const Ray ray = CreateRay();
    return Engine::Physics::Raycast(ray.Origin, ray.Direction, _rayLength, hit,
                                    Engine::Physics::DefaultRaycastLayers);
}

void Raycaster::TryGetObject(const std::function<void(Engine::GameObject&)>& callback) {
    Engine::RaycastHit hit;
    const bool hitSomething = Cast(hit);
    if (!callback || !hitSomething) {
        return;
    }
    if (Engine::GameObject* object = hit.GetGameObject()) {
        callback(*object);
    }
}

void Raycaster::OnEnable() {
    if (_continiousMode) {
        StartRoutine(StartRaycasting());
    }
}

void Raycaster::OnDisable() {
    // The loop tests Enabled() only before each wait, so stopping the routine here is what
    // prevents one more cast after disabling.
    StopAllRoutines();
}

Engine::Routine Raycaster::StartRaycasting() {
    // One wait object per detector run, reused every cycle.
    Engine::WaitForSeconds interval{_raycastTimeInterval};
    while (Enabled()) {
        // Waiting comes first: with 0.3 s, the casts fall at about 0.3, 0.6 and 0.9 s after
        // enabling. Each cycle reports its result, even if it is the same as the last.
        co_await interval;
        Engine::RaycastHit hit;
        if (Cast(hit)) {
            if (SuccessfulHit.HasSubscribers()) {
                SuccessfulHit.Publish(hit);
            }
        } else if (HitFailed.HasSubscribers()) {
            HitFailed.Publish();
        }
    }
}

}  // namespace ProjectGrimhalde
