// One fixed physics step of a room-sized level: 300 static boxes, the player's character
// controller walking, one rigid body in flight and the frame's ten ray casts.

#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Fifty of these steps make one second of simulated time, so the crate reset every 50 frames in
// RunStep comes once a simulated second.
constexpr float FixedStep = 0.02f;

// Each benchmark builds its own Level, so no run inherits moved bodies from another. Frame counts
// RunStep calls only; benchmarks that use World directly leave it at 0.
struct Level {
    PhysicsWorld World;
    BodyId Player;
    BodyId Crate;
    int Frame = 0;

    Level() {
        // Taken as half extents, 0.5 with a centre at y = -0.5 puts the floor's top at y = 0. The
        // boxes below are centred at their own size to rest on it.
        BodyDesc floor;
        floor.Shape = ColliderShape::MakeBox({30.0f, 0.5f, 30.0f});
        floor.Position = {0.0f, -0.5f, 0.0f};
        World.CreateBody(floor);
        // Walls, furniture and clutter: a 20 x 15 grid of boxes of mixed sizes.
        for (int i = 0; i < 299; ++i) {
            BodyDesc box;
            // Sizes cycle from 0.3 to 0.9. The last index, 298, lands in column 18 of row 14, at x
            // = 22.4, z = 23.8.
            const float size = 0.3f + 0.1f * static_cast<float>(i % 7);
            box.Shape = ColliderShape::MakeBox({size, size, size});
            box.Position = {-28.0f + 2.8f * static_cast<float>(i % 20), size,
                            -28.0f + 3.7f * static_cast<float>(i / 20)};
            World.CreateBody(box);
        }
        CharacterDesc player;
        // x = 1.4 is midway between the box columns at 0 and 2.8, so the character starts in a
        // gap.
        player.Position = {1.4f, 1.1f, 1.85f};
        Player = World.CreateCharacter(player);
        BodyDesc crate;
        crate.Shape = ColliderShape::MakeBox({0.25f, 0.25f, 0.25f});
        crate.Kind = BodyKind::Dynamic;
        crate.Position = {0.0f, 3.0f, 0.0f};
        Crate = World.CreateBody(crate);
    }

    void RunStep() {
        ++Frame;
        // Walk in a wide circle with gravity, as the player script does.
        const float angle = static_cast<float>(Frame) * 0.01f;
        World.MoveCharacter(Player, {0.08f * std::cos(angle), -0.2f, 0.08f * std::sin(angle)});
        // Keep the crate bouncing around the room so it never falls asleep.
        if (Frame % 50 == 0) {
            World.SetPose(Crate, {std::sin(angle) * 10.0f, 3.0f, std::cos(angle) * 10.0f},
                          glm::quat(1, 0, 0, 0));
            World.SetLinearVelocity(Crate, {2.0f, 4.0f, -1.0f});
        }
        World.Step(FixedStep);
        // Read after Step, so the rays start from where this frame left the player.
        const glm::vec3 eye = World.GetPosition(Player) + glm::vec3(0.0f, 0.6f, 0.0f);
        for (int r = 0; r < 10; ++r) {
            // Ten yaws 0.6 radians apart span 5.4, short of a full turn of 6.28, so no two rays
            // coincide.
            const float yaw = angle + 0.6f * static_cast<float>(r);
            const auto hit = World.Raycast(eye, {std::cos(yaw), -0.1f, std::sin(yaw)}, 15.0f);
            benchmark::DoNotOptimize(hit);
        }
        benchmark::DoNotOptimize(World.DrainCollisionBegins());
        benchmark::DoNotOptimize(World.DrainTriggerEnters());
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    // Untimed warm-up: it passes the crate resets at frames 50 and 100, so timing starts at frame
    // 101 with bodies in motion.
    for (int i = 0; i < 100; ++i) {
        level.RunStep();
    }
    for (auto _ : state) {
        level.RunStep();
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.World.Step(FixedStep);
    }
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Level level;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        benchmark::DoNotOptimize(level.World.MoveCharacter(
            level.Player, {0.08f * std::cos(angle), -0.2f, 0.08f * std::sin(angle)}));
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

void BM_TenRaycasts(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        for (int r = 0; r < 10; ++r) {
            const float yaw = 0.6f * static_cast<float>(r);
            // The origin is the player's start raised by RunStep's eye height, 1.1 + 0.6 = 1.7.
            // Nothing moves, so every iteration casts the same rays.
            benchmark::DoNotOptimize(level.World.Raycast(
                {1.4f, 1.7f, 1.85f}, {std::cos(yaw), -0.1f, std::sin(yaw)}, 15.0f));
        }
    }
}
BENCHMARK(BM_TenRaycasts)->Unit(benchmark::kMicrosecond);

void BM_ToggleEnabled(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        // One iteration times the pair, and ending enabled gives the next one the same starting
        // state.
        level.World.SetEnabled(level.Crate, false);
        level.World.SetEnabled(level.Crate, true);
    }
}
BENCHMARK(BM_ToggleEnabled)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
