/*
 * Builds a player and a ghost in a test world, wires the ghost's components to one another and
 * keeps pointers to the parts, so a test can drive one part and look at the rest. GhostRigOptions
 * is read once, in the rig's constructor, which turns it into positions, chase and sight settings
 * and a config shared with the scheduler. From then on the rig notes the game times of her
 * appearances and disappearances, while a GameEventLog notes the published events on the same
 * clock. Tests move that clock with RunGameTime and then compare the recorded times.
 */
#pragma once

// The ghost assembled in code the way her prefab assembles her, with a player to haunt, for the
// ghost, scheduler, torch and overlay tests.

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/ChasingMovement.h"
#include "game/ghost/Grimhalde.h"
#include "game/ghost/GrimhaldeAppearingBehaviour.h"
#include "game/ghost/GrimhaldeConfig.h"
#include "game/ghost/GrimhaldeScreamingBehaviour.h"
#include "game/ghost/PhysicsInteraction.h"
#include "game/interaction/Raycaster.h"
#include "tests/game/GameTestWorld.h"

namespace GrimhaldeTest {

/// Every game event with the game time it was published at.
struct GameEventLog {
    // The callback holds this log's address, so the log must stay where it was built while events
    // can still be published. Events published before construction are not in it.
    explicit GameEventLog(ProjectGrimhalde::GameEventsDispatcher& dispatcher) {
        dispatcher.OnEventPublished.SubscribeCallable(
            this, [this](ProjectGrimhalde::GameEvent gameEvent) {
                Events.emplace_back(gameEvent, Engine::Time::GameTime());
            });
    }
    int Count(ProjectGrimhalde::GameEvent gameEvent) const {
        int count = 0;
        for (const auto& [seen, at] : Events) {
            count += seen == gameEvent ? 1 : 0;
        }
        return count;
    }
    /// The game time of the first such event, or -1.
    double FirstAt(ProjectGrimhalde::GameEvent gameEvent) const {
        // Entries are appended as they are published, so the first match is also the earliest.
        // Tests tell -1 from a real time with a check for >= 0.
        for (const auto& [seen, at] : Events) {
            if (seen == gameEvent) {
                return at;
            }
        }
        return -1.0;
    }
    std::vector<std::pair<ProjectGrimhalde::GameEvent, double>> Events;
};

// By default she stands 20 units behind the player on the Z axis, twice the length of her sight
// ray.
struct GhostRigOptions {
    glm::vec3 PlayerAt{0.0f, 1.0f, 0.0f};
    glm::vec3 GhostAt{0.0f, 1.0f, -20.0f};
    int MinSpawnTime = 5;
    int MaxSpawnTime = 12;
    int TimeToDisappear = 4;
    float ChaseSpeed = 0.8f;
    float SightLength = 10.0f;
    /// Whether the scheduler runs (its Start makes her disappear and begins the waits).
    bool Scheduler = true;
};

class GhostRig {
public:
    // Her object stays inactive while components are added and wired, and is switched on after the
    // last Setup call, so they have their references by the time it becomes active.
    explicit GhostRig(GameTestWorld& test, const GhostRigOptions& options = {})
        : config(std::make_shared<ProjectGrimhalde::GrimhaldeConfig>()) {
        config->SetValues(options.MinSpawnTime, options.MaxSpawnTime, options.TimeToDisappear);
        Engine::World& world = test.world;

        Engine::GameObject& playerObject = world.CreateObject("Player");
        playerObject.SetTag("Player");
        player = &playerObject.GetTransform();
        player->SetPosition(options.PlayerAt);
        controller = &playerObject.AddComponent<Engine::CharacterController>();
        controller->SetRadius(0.3f);
        controller->SetHeight(1.8f);
        // The three spots are children of the player and so move and turn with him. With him at
        // (0, 1, 0) and unturned, Rear lies at (0, 1, -2.5).
        rear = &Child(world, "Rear", *player, {0.0f, 0.0f, -2.5f});
        left = &Child(world, "Left", *player, {-2.5f, 0.0f, 0.0f});
        right = &Child(world, "Right", *player, {2.5f, 0.0f, 0.0f});

        ghostObject = &world.CreateObject("Grimhalde");
        ghostObject->SetTag("Grimhalde");
        ghostObject->SetActive(false);
        ghostObject->GetTransform().SetPosition(options.GhostAt);
        auto& capsule = ghostObject->AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        body = &ghostObject->AddComponent<Engine::Rigidbody>();
        // Gravity is off here because it belongs to her solid state, which begins when she
        // appears.
        body->SetKinematic(true);
        body->SetUseGravity(false);
        physics = &ghostObject->AddComponent<ProjectGrimhalde::PhysicsInteraction>();
        chasing = &ghostObject->AddComponent<ProjectGrimhalde::ChasingMovement>();
        chasing->Setup(&ghostObject->GetTransform(), body, player, options.ChaseSpeed);
        chasing->SetEnabled(false);
        renderer = &ghostObject->AddComponent<Engine::MeshRenderer>();
        renderer->SetEnabled(false);
        voice = &ghostObject->AddComponent<Engine::AudioSource>();
        // As a child of the ghost the ray goes wherever she is put, so it can test a spot once she
        // stands on it.
        Engine::GameObject& sight = world.CreateObject("Sight", &ghostObject->GetTransform());
        raycaster = &sight.AddComponent<ProjectGrimhalde::Raycaster>();
        raycaster->Configure(0.3f, options.SightLength, false);
        Engine::GameObject& faceLightObject =
            world.CreateObject("FaceLight", &ghostObject->GetTransform());
        faceLightObject.SetActive(false);
        faceLight = &faceLightObject.AddComponent<Engine::Light>();
        ghost = &ghostObject->AddComponent<ProjectGrimhalde::Grimhalde>();
        screaming = &ghostObject->AddComponent<ProjectGrimhalde::GrimhaldeScreamingBehaviour>();
        screaming->Setup(ghost);
        appearing = &ghostObject->AddComponent<ProjectGrimhalde::GrimhaldeAppearingBehaviour>();
        // The scheduler needs the ghost and the ghost's Setup needs the scheduler, so both
        // components are added before either is wired.
        appearing->Setup(config, ghost, player, rear, left, right, raycaster);
        // This comes before the object is activated, so that a rig without the scheduler does not
        // get the disappearance its Start would cause.
        appearing->SetEnabled(options.Scheduler);
        ghost->Setup(chasing, appearing, physics, faceLight, voice, nullptr, nullptr, renderer);
        ghostObject->SetActive(true);
        // Leaves her as she is when Absent: not solid, not drawn, not chasing. Without the
        // scheduler nothing calls Disappear() at the start, so the rig has to set this up itself.
        ghostObject->GetComponent<Engine::Collider>()->SetEnabled(false);
        physics->SetEnabled(false);

        ghost->Appeared.SubscribeCallable(
            this, [this] { AppearedAt.push_back(Engine::Time::GameTime()); });
        ghost->Disappeared.SubscribeCallable(
            this, [this] { DisappearedAt.push_back(Engine::Time::GameTime()); });
    }

    glm::vec3 GhostPosition() const { return ghostObject->GetTransform().Position(); }

    std::shared_ptr<ProjectGrimhalde::GrimhaldeConfig> config;
    // These pointers own nothing; they refer to objects created in the test's world and are valid
    // no longer than that world.
    Engine::Transform* player = nullptr;
    Engine::CharacterController* controller = nullptr;
    Engine::Transform* rear = nullptr;
    Engine::Transform* left = nullptr;
    Engine::Transform* right = nullptr;
    Engine::GameObject* ghostObject = nullptr;
    Engine::Rigidbody* body = nullptr;
    ProjectGrimhalde::PhysicsInteraction* physics = nullptr;
    ProjectGrimhalde::ChasingMovement* chasing = nullptr;
    Engine::MeshRenderer* renderer = nullptr;
    Engine::AudioSource* voice = nullptr;
    ProjectGrimhalde::Raycaster* raycaster = nullptr;
    Engine::Light* faceLight = nullptr;
    ProjectGrimhalde::Grimhalde* ghost = nullptr;
    ProjectGrimhalde::GrimhaldeScreamingBehaviour* screaming = nullptr;
    ProjectGrimhalde::GrimhaldeAppearingBehaviour* appearing = nullptr;
    std::vector<double> AppearedAt;
    std::vector<double> DisappearedAt;

private:
    static Engine::Transform& Child(Engine::World& world, const char* name,
                                    Engine::Transform& parent, glm::vec3 local) {
        Engine::Transform& child = world.CreateObject(name, &parent).GetTransform();
        child.SetLocalPosition(local);
        return child;
    }
};

/// Steps `test` in frames of `frame` until `seconds` of game time have passed.
inline void RunGameTime(GameTestWorld& test, double seconds, float frame) {
    // The 1e-9 keeps a rounding error from costing an extra frame when the sum ends a hair short
    // of the goal. If `seconds` is no multiple of `frame`, the run goes past the goal by less than
    // a frame. Game time stands still at time scale 0 and this loop would not return, so tests
    // step through pauses by counting frames.
    const double end = Engine::Time::GameTime() + seconds;
    while (Engine::Time::GameTime() < end - 1e-9) {
        test.Step(frame);
    }
}

}  // namespace GrimhaldeTest
