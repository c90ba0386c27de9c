// Renders the demo bedroom, optionally saves a screenshot, and reports start-up and frame times.
#include <chrono>
#include <cstdio>
#include <string>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "tools/render_demo/DemoRoom.h"

namespace {

// The monotonic clock in nanoseconds on a line of its own, read by the start-up benchmark.
void PrintStamp() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%lld\n", static_cast<long long>(
                              std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would get the
    // stamp late, perhaps only at exit.
    std::fflush(stdout);
}

}  // namespace

// Returns 1 when the window can't be created or the screenshot can't be saved. The locals are
// destroyed in reverse order, room, then renderer, then window, which keeps the renderer alive for
// as long as the room refers to it.
int main(int argc, char** argv) {
    CLI::App app{"Draws the demo room"};
    std::string screenshot;
    int width = 1280;
    int height = 720;
    int frames = 3;
    bool vsync = false;
    bool hidden = false;
    bool stampFirstFrame = false;
    app.add_option("--screenshot", screenshot, "Save the last frame to this PNG file");
    app.add_option("--width", width, "Window width")->check(CLI::PositiveNumber);
    app.add_option("--height", height, "Window height")->check(CLI::PositiveNumber);
    app.add_option("--frames", frames, "Frames to draw before exiting (0 = until closed)");
    app.add_flag("--vsync", vsync, "Wait for the display's refresh");
    app.add_flag("--hidden", hidden, "Do not show the window");
    app.add_flag("--stamp-first-frame", stampFirstFrame,
                 "Print the monotonic clock (ns) when the first (black) frame and the first room "
                 "frame are presented");
    // On a bad option or --help this macro prints its message and returns from main, so no window
    // opens.
    CLI11_PARSE(app, argc, argv);

    Engine::WindowSettings settings;
    settings.Title = "Grimhalde render demo";
    settings.Width = width;
    settings.Height = height;
    settings.VSync = vsync;
    settings.Hidden = hidden;
    settings.Resizable = false;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        spdlog::error("{}", window.Error);
        return 1;
    }
    // Shared origin of the three timings logged below. It is taken once the window exists, so
    // creating the window is not counted.
    const auto built = std::chrono::steady_clock::now();
    auto renderer = Engine::CreateRenderer(*window.Value);
    spdlog::info("Renderer ready in {:.0f} ms",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built)
                     .count());
    // A black frame first, as the game shows while it loads, so the window never shows garbage.
    renderer->BeginFrame(Engine::CameraView{});
    renderer->EndFrame();
    window.Value->Present();
    if (stampFirstFrame) {
        PrintStamp();
    }
    Engine::DemoRoom room(*renderer);
    // Measured from the same origin, so this total includes the renderer's start-up and the black
    // frame as well as the room.
    spdlog::info("Room built in {:.0f} ms",
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built)
                     .count());

    // Animation time starts once the room is built, so a slow load does not push the first frame
    // ahead.
    const auto start = std::chrono::steady_clock::now();
    // With --frames 3 this draws frames 0, 1 and 2. With 0 only a quit request ends the loop, and
    // a negative count draws no room frame.
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        window.Value->PollEvents();
        if (window.Value->IsQuitRequested()) {
            break;
        }
        const float seconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        room.DrawFrame(seconds);
        window.Value->Present();
        if (frame == 0) {
            spdlog::info(
                "First frame presented {:.0f} ms after the window opened",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - built)
                    .count());
        }
        if (frame == 0 && stampFirstFrame) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        }
    }
    // A quit request also ends up here, so a run closed early still saves a screenshot.
    if (!screenshot.empty()) {
        const std::string error = renderer->SaveScreenshot(screenshot);
        if (!error.empty()) {
            return 1;
        }
    }
    return 0;
}
