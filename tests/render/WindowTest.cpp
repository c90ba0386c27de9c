/*
 * Creates windows without a display, hidden, and with a display that cannot be reached, and checks
 * what each gives back. A headless window leads CreateRenderer to a renderer that accepts every
 * call made here but draws nothing. Failure to open is reported through the result's Error and not
 * by a crash.
 */
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshBuilder.h"

namespace Engine {
namespace {

TEST(WindowHeadless, HasNoContextAndGetsTheNullRenderer) {
    WindowSettings settings;
    settings.Headless = true;
    settings.Width = 320;
    settings.Height = 200;
    auto window = Window::Create(settings);
    ASSERT_TRUE(window) << window.Error;
    EXPECT_TRUE(window.Value->IsHeadless());
    EXPECT_FALSE(window.Value->HasGlContext());
    EXPECT_EQ(window.Value->GetDrawableSize(), glm::ivec2(320, 200));
    // Both calls must be harmless when there is no real window behind them.
    window.Value->PollEvents();
    window.Value->Present();

    auto renderer = CreateRenderer(*window.Value);
    EXPECT_FALSE(renderer->IsDrawing());
    auto mesh = renderer->UploadMesh(MeshBuilder::MakeBox(glm::vec3(1.0f)));
    auto texture = renderer->CreateTexture(40, 40);
    texture->SetPixel(1, 2, glm::vec4(1.0f));
    texture->Apply();
    EXPECT_EQ(texture->GetNativeHandle(), 0u);
    renderer->BeginFrame(CameraView{});
    renderer->SubmitMesh(mesh, Material{}, glm::mat4(1.0f));
    renderer->DrawRect({0, 0}, {10, 10}, glm::vec4(1.0f));
    renderer->EndFrame();
    // The rectangle is not counted as a mesh.
    EXPECT_EQ(renderer->GetStats().MeshesSubmitted, 1);
    EXPECT_TRUE(renderer->ReadPixels().IsEmpty());
    // The returned text is an error message, so a non-empty one means no picture was saved.
    EXPECT_NE(renderer->SaveScreenshot("/tmp/never.png"), "");
}

TEST(WindowDisplay, OpensOrSaysWhyAndDispatchesEvents) {
    WindowSettings settings;
    settings.Width = 64;
    settings.Height = 48;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    // A machine without a display skips the test, but only after giving a reason.
    if (!window) {
        EXPECT_FALSE(window.Error.empty());
        GTEST_SKIP() << "No display: " << window.Error;
    }
    EXPECT_TRUE(window.Value->HasGlContext());
    // At least, not exactly: on a dense display the drawable can have more pixels than the window
    // size asked for.
    EXPECT_GE(window.Value->GetDrawableSize().x, 64);
    EXPECT_GE(window.Value->GetPixelScale(), 1.0f);

    int userEvents = 0;
    window.Value->SetEventCallback([&](const SDL_Event& event) {
        if (event.type == SDL_USEREVENT) {
            ++userEvents;
        }
    });
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    // SDL copies the event into its queue, so the same variable can be pushed twice and reused
    // below.
    SDL_PushEvent(&event);
    SDL_PushEvent(&event);
    window.Value->PollEvents();
    EXPECT_EQ(userEvents, 2);
    EXPECT_FALSE(window.Value->IsQuitRequested());

    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // The quit request is noticed only when events are polled.
    window.Value->PollEvents();
    EXPECT_TRUE(window.Value->IsQuitRequested());
    window.Value->Present();
}

TEST(WindowDisplay, NoDisplayGivesAnErrorNotACrash) {
    const char* display = std::getenv("DISPLAY");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", ":9999", 1);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver != nullptr ? driver : "";
    // Forces the driver that depends on DISPLAY; another one might open a window regardless.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto window = Window::Create(WindowSettings{});
    // EXPECT and not ASSERT, so that a failure still reaches the lines restoring the environment,
    // which the whole process shares.
    EXPECT_FALSE(window);
    EXPECT_FALSE(window.Error.empty());
    if (saved.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    if (savedDriver.empty()) {
        unsetenv("SDL_VIDEODRIVER");
    } else {
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }
}

}  // namespace
}  // namespace Engine
