// How long the worst file takes to open: prefabs instancing each other up to the object limit,
// every object with one costly component at the same spot, built live (physics, the silent
// sound device, a null renderer) and stepped three frames. Each kind is capped per load, so
// the time stays bounded whatever the file multiplies into.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/CostlyFanOut.h"
#include "tests/game/PlayWorld.h"

namespace {

void BM_OpenWorstFanOut(benchmark::State& state, std::vector<std::string> components) {
    spdlog::set_level(spdlog::level::off);
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::WriteCostlyFanOut(folder.Path(), 17, components);  // 131,071 asked for
    for (auto _ : state) {
        Engine::NullRenderer renderer;
        GrimhaldeTest::PlayWorldOptions options;
        options.Renderer = &renderer;
        GrimhaldeTest::PlayWorld play(options);
        play.assets.AddRoot(folder.Path());
        Engine::SceneLoader loader(play.assets);
        // A limit given by GRIMHALDE_COSTLY_LIMIT measures other limits (or none, with a large
        // one).
        if (const char* limit = std::getenv("GRIMHALDE_COSTLY_LIMIT")) {
            loader.SetCostlyComponentLimit(std::strtoul(limit, nullptr, 10));
        }
        const auto start = std::chrono::steady_clock::now();
        {
            Engine::World::ConstructionBatch batch(play.world);
            loader.CreateScene(play.world, "scenes/CostlyFan.json");
        }
        for (int frame = 0; frame < 3; ++frame) {
            play.world.Step(0.02f);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["objects"] = static_cast<double>(play.world.AllObjects().size());
    }
}
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, BoxCollider, std::vector<std::string>{"BoxCollider"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, BoxColliderAndRigidbody,
                  std::vector<std::string>{"BoxCollider", "Rigidbody"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, Rigidbody, std::vector<std::string>{"Rigidbody"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, Light, std::vector<std::string>{"Light"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, AudioSource, std::vector<std::string>{"AudioSource"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenWorstFanOut, Inert, std::vector<std::string>{"Animator"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
