// The demo bedroom built from components and drawn by the RenderSystem: frames per second at
// 1280x720 in a window (at full and at a lower render scale), and the cost of the same frame
// with the headless renderer. Set GRIMHALDE_BENCH_SCREENSHOTS to a folder to keep a screenshot
// of each windowed run.
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/render/ComponentRoom.h"
#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Argument: the render scale in percent.
void BM_ComponentRoomFrame(benchmark::State& state) {
    Engine::WindowSettings settings;
    settings.Width = 1280;
    settings.Height = 720;
    settings.VSync = false;
    settings.Resizable = false;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        state.SkipWithError(window.Error.c_str());
        return;
    }
    auto renderer = Engine::CreateRenderer(*window.Value);
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    renderer->SetRenderScale(scale);
    {
        Engine::ComponentRoom room(*renderer);
        for (int warm = 0; warm < 3; ++warm) {  // shader variants are compiled on first use
            room.Step(kFrameSeconds);
            window.Value->Present();
        }
        for (auto _ : state) {
            window.Value->PollEvents();
            room.Step(kFrameSeconds);
            window.Value->Present();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
        state.counters["draw_calls"] = renderer->GetStats().DrawCalls;
        state.counters["renderers"] = room.System().LastFrame().Renderers;
        state.counters["live_textures"] = renderer->GetStats().LiveTextures;
        if (const char* folder = std::getenv("GRIMHALDE_BENCH_SCREENSHOTS")) {
            renderer->SaveScreenshot(std::string(folder) + "/component_room_" +
                                     std::to_string(state.range(0)) + ".png");
        }
    }
}
BENCHMARK(BM_ComponentRoomFrame)
    ->Arg(100)
    ->Arg(75)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// The same world stepped with the headless renderer: what rendering costs a server or a test.
// Argument: 1 with the film grain (whose 1,600 SetPixel calls a frame are game work), 0 without.
void BM_ComponentRoomHeadlessFrame(benchmark::State& state) {
    Engine::NullRenderer renderer;
    Engine::ComponentRoom room(renderer, state.range(0) != 0);
    for (auto _ : state) {
        room.Step(kFrameSeconds);
    }
    state.counters["renderers"] = room.System().LastFrame().Renderers;
}
BENCHMARK(BM_ComponentRoomHeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
