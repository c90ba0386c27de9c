// What the ghost's noise overlay costs a frame in a window: the mansion as the executable runs
// it, the player standing in the hall with the torch on, the overlay switched on and off in
// alternate blocks of frames (through her appearance and disappearance events, her body kept
// away), so that a shared machine's drift falls on both alike. Reports the mean and median
// frame with the overlay off and on, and the overlay's share on top of the frame without it.
//
// Run it at the sizes it registers, pinned to two cores and with the rasteriser's default
// threads, e.g. `taskset -c 0,1 xvfb-run -a -s "-screen 0 2400x1080x24"
// grimhalde_noise_overlay_bench`.

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/game/GameFrame.h"
#include "engine/core/Log.h"
#include "game/contracts/IGhostPresence.h"
#include "game/ghost/Flashlight.h"
#include "game/ui/GrimhaldeWarning.h"
#include "game/ui/PerlinNoise.h"

namespace {

// Four pictures of the overlay a block at 60 frames a second.
constexpr int kBlockFrames = 24;

double Mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) /
           static_cast<double>(std::max<std::size_t>(values.size(), 1));
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_NoiseOverlayFrame(benchmark::State& state) {
    Engine::InitializeLogging("", true);
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto game = std::make_unique<GrimhaldeBench::GameFrame>(false, size);
    if (!game->opened) {
        state.SkipWithError("no window can be opened here (run under a display or Xvfb)");
        return;
    }
    game->OpenMansion();
    auto* ghost = game->world.FindFirstComponent<ProjectGrimhalde::IGhostPresence>();
    auto* torch = game->world.FindFirstComponent<ProjectGrimhalde::Flashlight>();
    auto overlays = game->world.FindAllComponents<ProjectGrimhalde::PerlinNoise>(true);
    if (ghost == nullptr || torch == nullptr || overlays.empty()) {
        state.SkipWithError("the mansion has no ghost, torch or noise overlay");
        return;
    }
    // Her appearance would also start the player's warning line: only the overlay is measured.
    if (auto* warning = game->world.FindFirstComponent<ProjectGrimhalde::GrimhaldeWarning>()) {
        game->world.Destroy(*warning);
    }
    torch->OnInteractionButtonClicked();
    for (int i = 0; i < 60; ++i) {
        game->Step();
    }
    std::vector<double> off;
    std::vector<double> on;
    off.reserve(static_cast<std::size_t>(state.max_iterations));
    on.reserve(static_cast<std::size_t>(state.max_iterations));
    int frame = 0;
    bool overlayOn = false;
    int overlayFrames = 0;
    for (auto _ : state) {
        if (frame % kBlockFrames == 0) {
            overlayOn = (frame / kBlockFrames) % 2 == 1;
            if (overlayOn) {
                ghost->AppearedEvent().Publish();
            } else {
                ghost->DisappearedEvent().Publish();
            }
        }
        const double micros = game->Step();
        (overlayOn ? on : off).push_back(micros);
        overlayFrames += overlays.front()->GetGameObject().ActiveInHierarchy() ? 1 : 0;
        ++frame;
    }
    ghost->DisappearedEvent().Publish();
    state.counters["off_us"] = Mean(off);
    state.counters["on_us"] = Mean(on);
    state.counters["off_median_us"] = Median(off);
    state.counters["on_median_us"] = Median(on);
    state.counters["cost_pct"] = 100.0 * (Mean(on) / std::max(Mean(off), 1.0) - 1.0);
    state.counters["median_cost_pct"] = 100.0 * (Median(on) / std::max(Median(off), 1.0) - 1.0);
    state.counters["overlay_frames"] = overlayFrames;
    game.reset();
}

BENCHMARK(BM_NoiseOverlayFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(480)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
