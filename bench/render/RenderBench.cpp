// Frame rate of the demo bedroom at 1280x720 and the time from process start to the first frame
// shown in a window. Run under Xvfb; with Mesa's software rasteriser the figures depend on cores.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "tools/render_demo/DemoRoom.h"

extern char** environ;

namespace {

void BM_DemoRoomFrame(benchmark::State& state) {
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
    Engine::DemoRoom room(*renderer);
    for (int warm = 0; warm < 3; ++warm) {  // shader variants are compiled on first use
        room.DrawFrame(0.0f);
        window.Value->Present();
    }
    float seconds = 0.0f;
    for (auto _ : state) {
        window.Value->PollEvents();
        room.DrawFrame(seconds);
        window.Value->Present();
        seconds += 1.0f / 60.0f;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["draw_calls"] = renderer->GetStats().DrawCalls;
    state.counters["triangles"] = renderer->GetStats().Triangles;
}
BENCHMARK(BM_DemoRoomFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Spawns the demo, which prints the monotonic clock when its first frame has been presented.
// The timed figure is the first presented (black) frame; the first frame of the furnished room
// is reported beside it as room_ms.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    double roomSeconds = 0.0;
    int runs = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = GRIMHALDE_RENDER_DEMO;
        char arg1[] = "--stamp-first-frame";
        char arg2[] = "--frames";
        char arg3[] = "1";
        char* argv[] = {program.data(), arg1, arg2, arg3, nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            state.SkipWithError("could not start the render demo");
            return;
        }
        // Read to the end (the demo also logs to stdout); the stamp is the line of digits.
        std::string output;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(out[0], buffer, sizeof(buffer))) > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        }
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        long long firstFrameNs = 0;
        long long firstRoomNs = 0;
        std::size_t lineStart = 0;
        while (lineStart < output.size()) {
            const std::size_t lineEnd = output.find('\n', lineStart);
            const std::string line = output.substr(lineStart, lineEnd - lineStart);
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                (firstFrameNs == 0 ? firstFrameNs : firstRoomNs) = std::atoll(line.c_str());
            }
            lineStart = lineEnd == std::string::npos ? output.size() : lineEnd + 1;
        }
        if (firstFrameNs == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the render demo could not open a window (no display?)");
            return;
        }
        const long long startNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        state.SetIterationTime(static_cast<double>(firstFrameNs - startNs) * 1e-9);
        roomSeconds += static_cast<double>(firstRoomNs - startNs) * 1e-9;
        ++runs;
    }
    if (runs > 0) {
        state.counters["room_ms"] = 1000.0 * roomSeconds / runs;
    }
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
