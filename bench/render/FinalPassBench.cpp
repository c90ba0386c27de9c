// What the final pass's dithering and anti-aliasing cost at 1280x720 in a window, each off and
// on: a frame with nothing in it (the clear, the final pass and the swap, so the pass's share is
// large) and the demo bedroom. The cost of a feature is the difference between its run and the
// run with both off. Medians of nine runs; pass --benchmark_enable_random_interleaving=true so
// that a shared machine's drift falls on all four alike. With LP_NUM_THREADS=0 the software
// rasteriser draws on the calling thread, and the CPU column is the frame's own work: the
// steadiest figure on a busy machine.
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/render/ComponentRoom.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraView.h"
#include "engine/render/IRenderer.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// One window and renderer for every run: a window per run made the runs slower to start and,
// now and then, one failed to open, which left a repetition without its frames.
struct FinalPassWindow {
    static FinalPassWindow& Get(benchmark::State& state) {
        static FinalPassWindow shared;
        if (!shared.renderer) {
            state.SkipWithError(shared.error.c_str());
            return shared;
        }
        Engine::FinalPass pass;
        pass.Dither = state.range(0) != 0;
        pass.AntiAlias = state.range(1) != 0;
        shared.renderer->SetFinalPass(pass);
        return shared;
    }
    FinalPassWindow() {
        Engine::WindowSettings settings;
        settings.Width = 1280;
        settings.Height = 720;
        settings.VSync = false;
        settings.Resizable = false;
        auto created = Engine::Window::Create(settings);
        if (!created) {
            error = created.Error;
            return;
        }
        window = std::move(created.Value);
        renderer = Engine::CreateRenderer(*window);
    }
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::IRenderer> renderer;
    std::string error;
};

// Arguments: dithering (0 or 1), anti-aliasing (0 or 1).
void BM_FinalPassEmptyFrame(benchmark::State& state) {
    FinalPassWindow& target = FinalPassWindow::Get(state);
    if (!target.renderer) {
        return;
    }
    Engine::CameraView camera;
    camera.Vignette = 0.8f;
    const auto frame = [&] {
        target.renderer->BeginFrame(camera);
        target.renderer->EndFrame();
        target.window->Present();
    };
    for (int warm = 0; warm < 3; ++warm) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
}

void BM_FinalPassRoomFrame(benchmark::State& state) {
    FinalPassWindow& target = FinalPassWindow::Get(state);
    if (!target.renderer) {
        return;
    }
    Engine::ComponentRoom room(*target.renderer);
    for (int warm = 0; warm < 3; ++warm) {  // shader variants are compiled on first use
        room.Step(kFrameSeconds);
        target.window->Present();
    }
    for (auto _ : state) {
        target.window->PollEvents();
        room.Step(kFrameSeconds);
        target.window->Present();
    }
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}

void FinalPassArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"dither", "aa"})
        ->Args({0, 0})
        ->Args({1, 0})
        ->Args({0, 1})
        ->Args({1, 1})
        ->Unit(benchmark::kMillisecond)
        // A fixed count: repetitions of a timed run may differ in length, which the median
        // refuses.
        ->Iterations(60)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->UseRealTime();
}
BENCHMARK(BM_FinalPassEmptyFrame)->Apply(FinalPassArguments);
BENCHMARK(BM_FinalPassRoomFrame)->Apply(FinalPassArguments);

}  // namespace
