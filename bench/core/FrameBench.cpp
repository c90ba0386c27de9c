// Counting operator new replaces the global allocator; its matching delete confuses GCC.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// One frame of a scene full of per-frame components, and one full of running routines; both
// also count heap allocations in the warm frame, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/World.h"

namespace {

std::atomic<size_t> allocations{0};

// A per-frame component with next to no work of its own, so the figure is the engine's cost.
class Spinner : public Engine::Component {
    ENGINE_OBJECT(Spinner, Engine::Component)
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += 90.0f * Engine::Time::DeltaTime(); }
};

class Waiter : public Engine::Component {
    ENGINE_OBJECT(Waiter, Engine::Component)
public:
    int wakes = 0;
    Engine::Routine Loop(float seconds) {
        Engine::WaitForSeconds wait{seconds};
        while (true) {
            co_await wait;
            ++wakes;
        }
    }
};

void WarmFrameAllocations(benchmark::State& state, Engine::World& world) {
    const size_t before = allocations.load();
    world.Step(1.0f / 60.0f);
    state.counters["allocations/frame"] = static_cast<double>(allocations.load() - before);
}

void BM_FrameWith2000UpdatingObjects(benchmark::State& state) {
    Engine::World world;
    world.CreateScene("Bench");
    for (int i = 0; i < 2000; ++i) {
        world.CreateObject("Spinner").AddComponent<Spinner>();
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    WarmFrameAllocations(state, world);
}
BENCHMARK(BM_FrameWith2000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith200Routines(benchmark::State& state) {
    Engine::World world;
    world.CreateScene("Bench");
    for (int i = 0; i < 200; ++i) {
        Waiter& waiter = world.CreateObject("Waiter").AddComponent<Waiter>();
        // Spread the waits so that some routines resume in every frame.
        waiter.StartRoutine(waiter.Loop(0.01f + 0.001f * static_cast<float>(i % 50)));
    }
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    WarmFrameAllocations(state, world);
}
BENCHMARK(BM_FrameWith200Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
