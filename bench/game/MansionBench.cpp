// One frame of the mansion, headless, with the player walking a looping path through the hall
// and both wings while a finger drags on the right half now and then, and the interaction
// raycaster probing every 0.3 s: the simulation a play frame costs (physics, movement, looking,
// the ray). Reports the mean and 99th percentile per frame and the process's peak memory.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game/LookDrag.h"
#include "bench/game/OpenDoors.h"
#include "bench/game/WalkDriver.h"
#include "engine/core/Log.h"
#include "tests/game/PlayWorld.h"

namespace {

constexpr int Mansion = 2;
constexpr float Frame = 1.0f / 60.0f;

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

void BM_MansionWalkFrame(benchmark::State& state) {
    Engine::InitializeLogging("", true);
    GrimhaldeTest::PlayWorldOptions options;
    options.Ui = state.range(0) != 0;
    auto play = std::make_unique<GrimhaldeTest::PlayWorld>(options);
    // The ghost kept away: she would catch the walker; her cost has its own benchmark.
    play->assets.SetOverride("GrimhaldeConfig._minAppearanceTime", "1000");
    play->assets.SetOverride("GrimhaldeConfig._maxAppearanceTime", "1001");
    play->Load(Mansion, Frame);
    for (int i = 0; i < 30; ++i) {
        play->world.Step(Frame);
    }
    const int doors = GrimhaldeBench::OpenUnlockedDoors(play->world);
    GrimhaldeBench::WalkDriver driver(play->world, *play->input, Path(), true);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        driver.BeforeFrame();
        // The driver sets the heading again each frame, so the drag shows in the cost, not
        // in the path.
        GrimhaldeBench::InjectLookDrag(*play->input, frame);
        const auto start = std::chrono::steady_clock::now();
        play->world.Step(Frame);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++frame;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double m : micros) {
        sum += m;
    }
    const glm::vec3 at = driver.Player()->Position();
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] =
        sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    state.counters["max_us"] = sorted.back();
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["path_point"] = static_cast<double>(driver.NextIndex());
    state.counters["points_reached"] = driver.Reached();
    state.counters["doors_opened"] = doors;
    state.counters["end_x"] = at.x;
    state.counters["end_z"] = at.z;
    play.reset();
}

// Arg 0: the simulation alone; arg 1: with the interface system routing touches to the HUD.
BENCHMARK(BM_MansionWalkFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
