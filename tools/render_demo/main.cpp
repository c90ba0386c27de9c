// Renders the demo bedroom, optionally saves a screenshot, and reports start-up and frame times.
#include <chrono>
#include <cstdio>
#include <string>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "tools/render_demo/DemoRoom.h"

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
                 "Print the monotonic clock (ns) when the first frame is presented");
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
    auto renderer = Engine::CreateRenderer(*window.Value);
    Engine::DemoRoom room(*renderer);

    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        window.Value->PollEvents();
        if (window.Value->IsQuitRequested()) {
            break;
        }
        const float seconds =
            std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        room.DrawFrame(seconds);
        window.Value->Present();
        if (frame == 0 && stampFirstFrame) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
        }
    }
    if (!screenshot.empty()) {
        const std::string error = renderer->SaveScreenshot(screenshot);
        if (!error.empty()) {
            return 1;
        }
    }
    return 0;
}
