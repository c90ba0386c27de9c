// One frame of the mansion, headless, while the ghost keeps coming: the player walks the hall
// and the wings with the torch on; a second after each appearance he turns to her, the beam
// finds her, she screams and vanishes, and the noise overlay runs while she is there. Reports
// the simulation's mean and 99th percentile per frame, the process's peak memory, and the heap
// allocations made in frames where the overlay did not make a new picture.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game/AllocationCounter.h"
#include "bench/game/WalkDriver.h"
#include "engine/core/Log.h"
#include "engine/ui/ImageWidget.h"
#include "game/ghost/Flashlight.h"
#include "game/ghost/Grimhalde.h"
#include "game/ghost/GrimhaldeConfig.h"
#include "game/ui/NoisePicture.h"
#include "game/ui/PerlinNoise.h"
#include "tests/game/PlayWorld.h"

namespace {

constexpr int Mansion = 2;
constexpr float Frame = 1.0f / 60.0f;

const std::vector<GrimhaldeBench::PathPoint>& Path() {
    static const std::vector<GrimhaldeBench::PathPoint> path = {
        {0.0f, 5.0f}, {-9.0f, 5.0f}, {-9.0f, 8.5f}, {-9.0f, 5.0f}, {9.0f, 5.0f},
        {9.0f, 2.3f}, {9.0f, 5.0f},  {0.0f, 5.0f},  {0.0f, 9.0f},  {0.0f, 5.0f},
    };
    return path;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_MansionGhostCycleFrame(benchmark::State& state) {
    using ProjectGrimhalde::GrimhaldeState;
    Engine::InitializeLogging("", true);
    GrimhaldeTest::PlayWorldOptions options;
    options.Ui = false;  // the simulation alone, as in the walk benchmark
    auto play = std::make_unique<GrimhaldeTest::PlayWorld>(options);
    // She comes every 1 to 2 s after the quiet start and stays 4 s.
    const bool haunted = state.range(0) != 0;
    play->assets.Load<ProjectGrimhalde::GrimhaldeConfig>("config/GrimhaldeConfig.json")
        ->SetValues(haunted ? 1 : 1000, haunted ? 2 : 1001, 4);
    play->Load(Mansion, Frame);
    for (int i = 0; i < 30; ++i) {
        play->world.Step(Frame);
    }
    if (haunted) {
        play->world.FindFirstComponent<ProjectGrimhalde::Flashlight>()
            ->OnInteractionButtonClicked();
    }
    auto* ghost = play->world.FindFirstComponent<ProjectGrimhalde::Grimhalde>();
    auto* overlay = play->world.FindAllComponents<ProjectGrimhalde::PerlinNoise>(true).front();
    const auto* image = overlay->GetGameObject().GetComponent<Engine::ImageWidget>();
    GrimhaldeBench::WalkDriver driver(play->world, *play->input, Path(), true);

    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int appearances = 0;
    int screams = 0;
    int presentFrames = 0;
    int steadyFrames = 0;
    long steadyAllocations = 0;
    GrimhaldeState last = ghost->State();
    for (auto _ : state) {
        const GrimhaldeState now = ghost->State();
        if (now == GrimhaldeState::Present) {
            ++presentFrames;
        } else {
            presentFrames = 0;
        }
        if (now == GrimhaldeState::Present && presentFrames > 60) {
            // A second of chase, then the player turns the torch on her.
            Engine::Transform* player = driver.Player();
            const glm::vec3 to = ghost->GetTransform().Position() - player->Position();
            player->SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f});
            play->input->SetJoystickOverride(0.0f, 0.0f);
        } else if (now == GrimhaldeState::Caught) {
            break;
        } else {
            driver.BeforeFrame();
        }
        const void* picture = image->Sprite().get();
        const long allocationsBefore = GrimhaldeBench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        play->world.Step(Frame);
        const auto end = std::chrono::steady_clock::now();
        const long allocations = GrimhaldeBench::AllocationCount() - allocationsBefore;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (image->Sprite().get() == picture) {
            ++steadyFrames;
            steadyAllocations += allocations;
        }
        const GrimhaldeState after = ghost->State();
        appearances += after == GrimhaldeState::Present && last != GrimhaldeState::Present ? 1 : 0;
        screams += after == GrimhaldeState::Screaming && last != GrimhaldeState::Screaming ? 1 : 0;
        last = after;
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
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["appearances"] = appearances;
    state.counters["screams"] = screams;
    state.counters["caught"] = ghost->State() == GrimhaldeState::Caught ? 1 : 0;
    state.counters["steady_frames"] = steadyFrames;
    state.counters["steady_allocs_per_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / steadyFrames : 0.0;
    play.reset();
}

// Arg 0: the same walk with the ghost kept away and the torch off; arg 1: she keeps coming.
BENCHMARK(BM_MansionGhostCycleFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The overlay's 10 Hz step alone: a 40 x 40 picture of noise, made and applied.
void BM_GhostOverlayPicture(benchmark::State& state) {
    std::vector<std::uint8_t> pixels;
    for (auto _ : state) {
        auto texture =
            ProjectGrimhalde::NoisePicture::GenerateTexture(40, 40, 0.0f, 1.0f, nullptr, pixels);
        benchmark::DoNotOptimize(texture);
    }
}
BENCHMARK(BM_GhostOverlayPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
