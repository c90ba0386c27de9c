// One physics step of a room-sized level built from components: 300 static box colliders, the
// player's character controller walking, the ghost's rigidbody chasing by position, and the
// step's ten ray casts, all driven from FixedUpdate as the game drives them.

#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

constexpr float FixedStep = 0.02f;

/// The game's physics-step work: walk the player, move the ghost towards him, cast the rays.
class StepDriver final : public Component {
    ENGINE_OBJECT(StepDriver, Component)
public:
    CharacterController* Player = nullptr;
    Rigidbody* Ghost = nullptr;
    int Hits = 0;

protected:
    void FixedUpdate() override {
        ++_frame;
        const float angle = static_cast<float>(_frame) * 0.01f;
        Player->Move({0.08f * std::cos(angle), -0.2f, 0.08f * std::sin(angle)});
        // The ghost glides around the player at a distance, so it never settles.
        const glm::vec3 around =
            Player->GetTransform().Position() +
            glm::vec3(3.0f * std::sin(angle * 3.0f), 0.0f, 3.0f * std::cos(angle * 3.0f));
        Ghost->SetPosition(Math::MoveTowards(Ghost->Position(), around, 2.0f * FixedStep));
        const glm::vec3 eye = Player->GetTransform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
        RaycastHit hit;
        for (int r = 0; r < 10; ++r) {
            const float yaw = angle + 0.6f * static_cast<float>(r);
            Hits += Physics::Raycast(eye, {std::cos(yaw), -0.1f, std::sin(yaw)}, 15.0f, hit);
        }
    }

private:
    int _frame = 0;
};

struct Level {
    World Game;
    PhysicsSystem& System;

    Level() : System(Game.AddSystem<PhysicsSystem>()) {
        World::ConstructionBatch batch(Game);
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
        // Walls, furniture and clutter: a 20 x 15 grid of boxes of mixed sizes.
        for (int i = 0; i < 299; ++i) {
            const float size = 0.3f + 0.1f * static_cast<float>(i % 7);
            AddBox("Box",
                   {-28.0f + 2.8f * static_cast<float>(i % 20), size,
                    -28.0f + 3.7f * static_cast<float>(i / 20)},
                   glm::vec3(2.0f * size));
        }
        GameObject& player = Game.CreateObject("Player");
        player.GetTransform().SetPosition({1.4f, 1.1f, 1.85f});
        auto& controller = player.AddComponent<CharacterController>();
        GameObject& ghost = Game.CreateObject("Grimhalde");
        ghost.GetTransform().SetPosition({1.4f, 1.1f, 4.85f});
        ghost.AddComponent<CapsuleCollider>().SetRadius(0.4f);
        auto& body = ghost.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        auto& driver = Game.CreateObject("Driver").AddComponent<StepDriver>();
        driver.Player = &controller;
        driver.Ghost = &body;
    }

    void AddBox(const char* name, glm::vec3 center, glm::vec3 size) {
        GameObject& box = Game.CreateObject(name);
        box.GetTransform().SetPosition(center);
        box.AddComponent<BoxCollider>().SetSize(size);
    }
};

/// A whole frame of exactly one physics step: the FixedUpdate above, the system's step with its
/// transform sync, write-back and notifications, and the core frame around it.
void BM_ComponentPhysicsFrame(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 100; ++i) {
        level.Game.Step(FixedStep);
    }
    for (auto _ : state) {
        level.Game.Step(FixedStep);
    }
}
BENCHMARK(BM_ComponentPhysicsFrame)->Unit(benchmark::kMicrosecond);

/// The system's own share of a step with nothing moved by code: 302 transforms compared.
void BM_ComponentTransformSync(benchmark::State& state) {
    Level level;
    level.Game.Step(FixedStep);
    for (auto _ : state) {
        level.System.SyncTransforms();
    }
}
BENCHMARK(BM_ComponentTransformSync)->Unit(benchmark::kMicrosecond);

/// Ten component-level ray casts from the player's eye.
void BM_ComponentTenRaycasts(benchmark::State& state) {
    Level level;
    level.Game.Step(FixedStep);
    RaycastHit hit;
    for (auto _ : state) {
        for (int r = 0; r < 10; ++r) {
            const float yaw = 0.6f * static_cast<float>(r);
            benchmark::DoNotOptimize(Physics::Raycast(
                {1.4f, 1.7f, 1.85f}, {std::cos(yaw), -0.1f, std::sin(yaw)}, 15.0f, hit));
        }
    }
}
BENCHMARK(BM_ComponentTenRaycasts)->Unit(benchmark::kMicrosecond);

/// A lock-sized collider switched off and on, as a pressed lock's is.
void BM_ComponentToggleCollider(benchmark::State& state) {
    Level level;
    Collider* collider = level.Game.FindObjectByName("Box")->GetComponent<Collider>();
    for (auto _ : state) {
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}
BENCHMARK(BM_ComponentToggleCollider)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
