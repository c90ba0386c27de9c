// The mansion walk frame as the executable runs it: the executable's systems (input, interface,
// services, the test advertisement, silent audio, physics, and rendering with the interface as
// its overlay) on the executable's headless window stand-in, or on a real window (1280x720,
// or a phone's 2400x1080).
// The run starts like the game: the start-up scene, the main menu, then the mansion, and the
// player walks the same looping path as the simulation benchmark with the same look drags.
// Reports the mean and 99th percentile per frame (window events, the world's step and the
// present), the longest frame, the frame that opened the mansion, and the peak memory.

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game/GameFrame.h"
#include "bench/game/LookDrag.h"
#include "bench/game/OpenDoors.h"
#include "bench/game/WalkDriver.h"
#include "engine/core/Log.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

const std::vector<GrimhaldeBench::PathPoint>& Path() {
    static const std::vector<GrimhaldeBench::PathPoint> path = {
        {0.0f, 5.0f},  {-9.0f, 5.0f}, {-9.0f, 8.5f}, {-9.0f, 5.0f}, {-9.0f, 1.5f},
        {-9.0f, 5.0f}, {9.0f, 5.0f},  {9.0f, 2.3f},  {9.0f, 5.0f},  {0.0f, 5.0f},
        {0.0f, 16.5f}, {0.0f, 5.0f},  {0.0f, 1.5f},
    };
    return path;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The walk; `size` 0 keeps the executable's default window.
void WalkFrames(benchmark::State& state, bool headless, glm::ivec2 size) {
    Engine::InitializeLogging("", true);
    auto game = std::make_unique<GrimhaldeBench::GameFrame>(headless, size);
    if (!game->opened) {
        state.SkipWithError("no window can be opened here (run under a display or Xvfb)");
        return;
    }
    const double opening = game->OpenMansion();
    for (int i = 0; i < 30; ++i) {
        game->Step();
    }
    const int doors = GrimhaldeBench::OpenUnlockedDoors(game->world);
    GrimhaldeBench::WalkDriver driver(game->world, *game->input, Path(), true);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int frame = 0;
    const Engine::RenderSystem* rendering = game->world.GetSystem<Engine::RenderSystem>();
    double draws = 0.0;
    for (auto _ : state) {
        driver.BeforeFrame();
        GrimhaldeBench::InjectLookDrag(*game->input, frame);
        micros.push_back(game->Step());
        draws += rendering != nullptr ? rendering->Renderer().GetStats().DrawCalls : 0;
        ++frame;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double m : micros) {
        sum += m;
    }
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] =
        sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    state.counters["max_us"] = sorted.back();
    state.counters["open_us"] = opening;
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["draws"] = draws / static_cast<double>(micros.size());
    state.counters["path_point"] = static_cast<double>(driver.NextIndex());
    state.counters["points_reached"] = driver.Reached();
    state.counters["doors_opened"] = doors;
    game.reset();
}

void BM_MansionGameFrame(benchmark::State& state) {
    WalkFrames(state, state.range(0) == 0, {0, 0});
}

/// In a window of the given width and height, as `grimhalde --window WxH`.
void BM_MansionGameFrameAt(benchmark::State& state) {
    WalkFrames(state, false, {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
}

// Arg 0: headless, as `grimhalde --headless`; arg 1: in a window, as `grimhalde`.
BENCHMARK(BM_MansionGameFrame)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MansionGameFrame)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

// A phone's wide screen, and the default window for comparison, in one run.
BENCHMARK(BM_MansionGameFrameAt)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
