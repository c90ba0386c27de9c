// Draws the demo HUD over a dark frame with a thumb on the joystick; saves a screenshot, or runs
// with the mouse as a finger until the window is closed (--frames 0).
#include <chrono>
#include <string>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "tools/hud_demo/HudDemo.h"

// The first steps use a fixed 1/60 s and injected touches, so the HUD reaches the same pose before
// the loop switches to real time. Returns 1 when the window, the font or the screenshot fails.
int main(int argc, char** argv) {
    CLI::App app{"Draws the demo HUD"};
    std::string screenshot;
    int width = 1280;
    int height = 720;
    int frames = 3;
    bool hidden = false;
    app.add_option("--screenshot", screenshot, "Save the last frame to this PNG file");
    app.add_option("--width", width, "Window width")->check(CLI::PositiveNumber);
    app.add_option("--height", height, "Window height")->check(CLI::PositiveNumber);
    app.add_option("--frames", frames, "Frames to draw before exiting (0 = until closed)");
    app.add_flag("--hidden", hidden, "Do not show the window");
    CLI11_PARSE(app, argc, argv);

    Engine::WindowSettings settings;
    settings.Title = "Grimhalde HUD demo";
    settings.Width = width;
    settings.Height = height;
    settings.Hidden = hidden;
    settings.Resizable = false;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        spdlog::error("{}", window.Error);
        return 1;
    }
    auto renderer = Engine::CreateRenderer(*window.Value);

    Engine::World world;
    auto& input = world.AddSystem<Engine::InputSystem>();
    // The UI takes a pointer to the input system, so the input has to be added first.
    auto& ui = world.AddSystem<Engine::UiSystem>(world, &input);
    // Set once, which is enough because the window cannot be resized; the touch positions below
    // are worked out from this size.
    input.SetScreenSize(window.Value->GetDrawableSize(), window.Value->GetWindowSize());
    window.Value->SetEventCallback(
        [&input](const Engine::PlatformEvent& event) { input.HandleEvent(event); });
    window.Value->StartControllers();
    input.SetRefreshRateSource([&window] { return window.Value->CurrentRefreshRate(); });
    if (!ui.LoadDefaultFont(*renderer, GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf")) {
        return 1;
    }

    // Build fills the world's active scene, so a scene is made first.
    world.CreateScene("HUD");
    Engine::HudDemo hud = Engine::HudDemo::Build(world);
    hud.Sensitivity->SetValue(400.0f);
    hud.Monologue->SetText("I need a key to open this door...");
    // The handler holds hud by reference; hud lives until main returns, past the last step that
    // could click a button.
    hud.InteractionButton->OnClick().AddCallable(
        &hud, [&hud] { hud.Monologue->SetText("It is locked."); });
    hud.FlashlightButton->OnClick().AddCallable(&hud, [] { spdlog::info("Flashlight toggled"); });
    world.Step(1.0f / 60.0f);

    // A thumb on the left half, pushed up and to the right, as the screenshot shows it.
    const glm::vec2 screen(input.ScreenSize());
    // Touch points are written for a canvas 1080 high. In a 1280x720 window the scale is 0.667, so
    // (330, 300) lands at (220, 200).
    const float scale = screen.y / 1080.0f;
    input.InjectTouch(0, Engine::TouchPhase::Began, glm::vec2(330, 300) * scale);
    // Each touch phase gets its own step, so the press is handled before the move. No end is
    // injected, which keeps the thumb down for the frames drawn below.
    world.Step(1.0f / 60.0f);
    input.InjectTouch(0, Engine::TouchPhase::Moved, glm::vec2(330 + 80, 300 + 95) * scale);
    world.Step(1.0f / 60.0f);
    spdlog::info("Joystick deflection {:.2f}, {:.2f}; refresh rate {}/{}",
                 hud.Joystick->Horizontal(), hud.Joystick->Vertical(),
                 input.CurrentRefreshRate().Numerator, input.CurrentRefreshRate().Denominator);

    Engine::CameraView camera;
    camera.ClearColor = {0.010f, 0.010f, 0.014f, 1.0f};
    camera.Vignette = 0.6f;
    // Started after the setup, so the first frame's time step leaves out loading.
    auto last = std::chrono::steady_clock::now();
    // With 3 the loop draws frames 0, 1 and 2; with 0 only a quit request ends it.
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        // Polled before the step, so this pass's events are in before the world advances.
        window.Value->PollEvents();
        if (window.Value->IsQuitRequested()) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        world.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        renderer->BeginFrame(camera);
        ui.Draw(*renderer);
        renderer->EndFrame();
        window.Value->Present();
    }
    // A quit request also ends up here, so closing the window still saves. An empty error string
    // means success.
    if (!screenshot.empty()) {
        if (const std::string error = renderer->SaveScreenshot(screenshot); !error.empty()) {
            spdlog::error("Cannot save the screenshot: {}", error);
            return 1;
        }
        spdlog::info("Saved {}", screenshot);
    }
    // Runs while the renderer and window, declared earlier, still exist.
    world.Shutdown();
    return 0;
}
