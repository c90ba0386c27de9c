/*
 * Runs the ghost's schedule as a coroutine loop: a quiet start, a random wait, one attempt to
 * place her, and then either a timed visit or straight back to waiting. Start hides her before
 * launching the loop, and OnDisable stops it. Testing a spot really moves her there, so a
 * successful test doubles as the placement and Appear only has to switch her on.
 */
#include "game/ghost/GrimhaldeAppearingBehaviour.h"

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ghost/Grimhalde.h"
#include "game/ghost/GrimhaldeConfig.h"
#include "game/interaction/Raycaster.h"

namespace ProjectGrimhalde {

void GrimhaldeAppearingBehaviour::Reflect(Engine::TypeBuilder<GrimhaldeAppearingBehaviour>& type) {
    type.Field("_config", &GrimhaldeAppearingBehaviour::_config)
        .Field("_grimhalde", &GrimhaldeAppearingBehaviour::_grimhalde)
        .Field("_playerTransform", &GrimhaldeAppearingBehaviour::_playerTransform)
        .Field("_rearPoint", &GrimhaldeAppearingBehaviour::_rearPoint)
        .Field("_leftPoint", &GrimhaldeAppearingBehaviour::_leftPoint)
        .Field("_rightPoint", &GrimhaldeAppearingBehaviour::_rightPoint)
        .Field("_raycaster", &GrimhaldeAppearingBehaviour::_raycaster);
}

void GrimhaldeAppearingBehaviour::Setup(std::shared_ptr<GrimhaldeConfig> config,
                                        Grimhalde* grimhalde, Engine::Transform* playerTransform,
                                        Engine::Transform* rearPoint, Engine::Transform* leftPoint,
                                        Engine::Transform* rightPoint, Raycaster* raycaster) {
    _config = std::move(config);
    _grimhalde = grimhalde;
    _playerTransform = playerTransform;
    _rearPoint = rearPoint;
    _leftPoint = leftPoint;
    _rightPoint = rightPoint;
    _raycaster = raycaster;
}

void GrimhaldeAppearingBehaviour::Start() {
    if (_config == nullptr) {
        spdlog::error("GrimhaldeAppearingBehaviour on '{}' has no GrimhaldeConfig; she never comes",
                      Name());
        return;
    }
    _grimhalde->Disappear();
    StartRoutine(WaitForAppearance());
}

void GrimhaldeAppearingBehaviour::OnDisable() {
    // The engine ends routines only with the object; a switched-off schedule must end here, so
    // that no disappearance follows a catch.
    StopAllRoutines();
}

Engine::Routine GrimhaldeAppearingBehaviour::WaitForAppearance() {
    co_await Engine::WaitForSeconds{QuietStart};
    while (true) {
        // The upper bound is exclusive: with 3 and 8 the wait is 3 to 7 seconds, so the first
        // attempt comes 10 to 14 seconds after the start.
        const int wait = Engine::Random::RangeInt(_config->MinSpawnTime(), _config->MaxSpawnTime());
        co_await Engine::WaitForSeconds{static_cast<float>(wait)};
        // Awaiting the visit keeps the next wait from starting until she has gone; a failed
        // attempt returns at once and costs a fresh random wait.
        co_await AppearAndDisappear();
    }
}

Engine::Routine GrimhaldeAppearingBehaviour::AppearAndDisappear() {
    if (!TrySetAppearancePosition()) {
        co_return;
    }
    _grimhalde->Appear();
    co_await Engine::WaitForSeconds{static_cast<float>(_config->TimeToDisappear())};
    _grimhalde->Disappear();
}

// When all three spots fail she is left at the right one, and the caller skips Appear.
bool GrimhaldeAppearingBehaviour::TrySetAppearancePosition() {
    for (const Engine::Handle<Engine::Transform>* point :
         {&_rearPoint, &_leftPoint, &_rightPoint}) {
        if (IsCorrectPosition((*point)->Position())) {
            return true;
        }
    }
    return false;
}

bool GrimhaldeAppearingBehaviour::IsCorrectPosition(const glm::vec3& position) {
    Engine::Transform& ghost = _grimhalde->GetTransform();
    // The position must be set before LookAt, which turns her from where she stands. Keeping only
    // the yaw then leaves her upright when the player's point is higher or lower than hers.
    ghost.SetPosition(position);
    ghost.LookAt(_playerTransform->Position());
    ghost.SetEulerAngles({0.0f, ghost.EulerAngles().y, 0.0f});

    bool result = true;
    for (const Engine::Collider* collider :
         Engine::Physics::OverlapSphere(position, ClearanceRadius)) {
        const Engine::GameObject& object = collider->GetGameObject();
        if (object.CompareTag("Wall") || object.CompareTag("Furniture") ||
            object.CompareTag("Player")) {
            result = false;
            break;
        }
    }
    // The callback can only turn the result to false, so a clear ray never overrides a blocked
    // sphere, and no hit leaves the sphere's answer standing.
    _raycaster->TryGetObject([&result](Engine::GameObject& hit) {
        if (!hit.CompareTag("Player")) {
            result = false;
        }
    });
    return result;
}

}  // namespace ProjectGrimhalde
