/*
 * Checks window creation with and without a display, the translation of SDL events into the
 * engine's own, and the labels of keys. Events are pushed into SDL's queue by hand, and PollEvents
 * passes them to the callback, which stores them for comparison. Creation gives a result holding
 * either a window or an error text, so the tests that need a display skip themselves when there is
 * none. The last test changes the process environment to force a failure and puts it back
 * afterwards.
 */
#include <string>
#include <vector>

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
    // With no screen behind it the drawable size is just the size asked for.
    EXPECT_EQ(window.Value->GetDrawableSize(), glm::ivec2(320, 200));
    window.Value->PollEvents();
    window.Value->Present();

    // The choice of renderer depends on the window: without a GL context it is one that draws
    // nothing but takes every call made below.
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
    // Submitted meshes are counted even though nothing is drawn, so code that reads the statistics
    // can be tested headless. The rectangle does not add to this number.
    EXPECT_EQ(renderer->GetStats().MeshesSubmitted, 1);
    EXPECT_TRUE(renderer->ReadPixels().IsEmpty());
    // A screenshot returns its error as text, empty on success; here there are no pixels to save.
    EXPECT_NE(renderer->SaveScreenshot("/tmp/never.png"), "");
}

TEST(WindowDisplay, OpensOrSaysWhyAndDispatchesEvents) {
    WindowSettings settings;
    settings.Width = 64;
    settings.Height = 48;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    if (!window) {
        // Even on a machine without a display something is tested: the failure has to come with a
        // reason.
        EXPECT_FALSE(window.Error.empty());
        GTEST_SKIP() << "No display: " << window.Error;
    }
    EXPECT_TRUE(window.Value->HasGlContext());
    // At least, not exactly: a high density display has more pixels than the window has units.
    EXPECT_GE(window.Value->GetDrawableSize().x, 64);
    EXPECT_GE(window.Value->GetPixelScale(), 1.0f);

    // The window hands on its library's events in the engine's own terms, in arrival order, and
    // drops those the engine has no use for.
    std::vector<PlatformEvent> seen;
    window.Value->SetEventCallback([&](const PlatformEvent& event) { seen.push_back(event); });
    SDL_Event event{};
    // An event with no engine counterpart. It goes first, so the indices checked below also show
    // that it left no entry behind.
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    // SDL_Event is a union, so every event starts from a fresh value instead of being written over
    // the fields of the one before.
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_Q;  // where a French keyboard prints A
    event.key.keysym.sym = SDLK_a;
    event.key.repeat = 1;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    // SDL marks mouse events that it makes out of touches with this id; FromTouch has to carry
    // that on.
    event.button.which = SDL_TOUCH_MOUSEID;
    event.button.x = 12;
    event.button.y = 34;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 20;
    event.motion.y = 30;
    // The pair (-7, 5) doubles as a mark by which the filter below knows this motion from the
    // window's own.
    event.motion.xrel = -7;
    event.motion.yrel = 5;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_FINGERMOTION;
    event.tfinger.fingerId = 99;
    // SDL gives finger positions as fractions of the window, not pixels, and they have to arrive
    // unchanged.
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.75f;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
    // The lowest 16-bit value. Divided by 32767 it would give about -1.00003, so the translation
    // has to limit it.
    event.caxis.value = -32768;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_PushEvent(&event);
    // The callback gets all pushed events during this call, in the order they were pushed.
    window.Value->PollEvents();
    using Type = PlatformEvent::Type;
    std::vector<PlatformEvent> ours;
    for (const PlatformEvent& e : seen) {
        // A hidden window may get its own size, focus and pointer news meanwhile.
        const bool ownNews = e.EventType == Type::WindowSize || e.EventType == Type::FocusGained ||
                             (e.EventType == Type::MouseMotion && e.Motion != glm::ivec2(-7, 5));
        if (!ownNews) {
            ours.push_back(e);
        }
    }
    // Nine events were pushed and the user event is dropped. The test stops on any other count,
    // since the lines below read by index.
    ASSERT_EQ(ours.size(), 8u);
    EXPECT_EQ(ours[0].EventType, Type::KeyDown);
    // KeyCode comes from the scancode, the place of the key, and Symbol from what the layout
    // prints there; the event above sets them apart as Q and A.
    EXPECT_EQ(ours[0].KeyCode, Key::Q);
    EXPECT_EQ(ours[0].Symbol, Key::A);
    EXPECT_TRUE(ours[0].Repeat);
    EXPECT_EQ(ours[1].EventType, Type::KeyUp);
    EXPECT_EQ(ours[1].KeyCode, Key::Back);
    EXPECT_EQ(ours[2].EventType, Type::MouseButtonDown);
    EXPECT_EQ(ours[2].Button, MouseButton::Right);
    EXPECT_TRUE(ours[2].FromTouch);
    EXPECT_EQ(ours[2].Position, glm::ivec2(12, 34));
    EXPECT_EQ(ours[3].Position, glm::ivec2(20, 30));
    EXPECT_FALSE(ours[3].FromTouch);
    EXPECT_EQ(ours[4].EventType, Type::FingerMotion);
    EXPECT_EQ(ours[4].Finger, 99);
    EXPECT_EQ(ours[4].Normalized, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(ours[5].EventType, Type::PadAxisMotion);
    EXPECT_EQ(ours[5].Axis, PadAxis::RightY);
    EXPECT_FLOAT_EQ(ours[5].Value, -1.0f) << "limited to -1..1";
    EXPECT_EQ(ours[6].EventType, Type::EnteringBackground);
    EXPECT_EQ(ours[7].EventType, Type::PadButtonDown);
    EXPECT_EQ(ours[7].PadKey, PadButton::Start);
    // Going to the background is not a request to quit; the same flag is checked again after the
    // terminating event.
    EXPECT_FALSE(window.Value->IsQuitRequested());

    // The rest of a phone app's life; the system ending it is a quit.
    seen.clear();
    for (const Uint32 type : {SDL_APP_DIDENTERFOREGROUND, SDL_APP_LOWMEMORY, SDL_APP_TERMINATING}) {
        event = {};
        event.type = type;
        SDL_PushEvent(&event);
    }
    window.Value->PollEvents();
    std::vector<Type> lifecycle;
    for (const PlatformEvent& e : seen) {
        // Keeps only the three types pushed here, because the window may report news of its own
        // during the same poll.
        if (e.EventType == Type::EnteredForeground || e.EventType == Type::LowMemory ||
            e.EventType == Type::Terminating) {
            lifecycle.push_back(e.EventType);
        }
    }
    EXPECT_EQ(lifecycle,
              (std::vector<Type>{Type::EnteredForeground, Type::LowMemory, Type::Terminating}));
    EXPECT_TRUE(window.Value->IsQuitRequested());

    event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    window.Value->PollEvents();
    // The flag was already set by the terminating event and would be true anyway; the Quit event
    // at the end of `seen` is what shows that SDL_QUIT was handled.
    EXPECT_TRUE(window.Value->IsQuitRequested());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().EventType, Type::Quit);
    window.Value->Present();
}

// The keys screen names a key by what the keyboard prints where it sits; headless nothing is
// known, and only the letter, digit and ` keys have a printed label.
TEST(WindowDisplay, TellsWhatTheLayoutPrintsOnAKeyByWhereItSits) {
    WindowSettings headless;
    headless.Headless = true;
    auto none = Window::Create(headless);
    ASSERT_TRUE(none) << none.Error;
    EXPECT_EQ(none.Value->PrintedOn(Key::W), "");

    WindowSettings settings;
    settings.Width = 64;
    settings.Height = 48;
    settings.Hidden = true;
    auto window = Window::Create(settings);
    if (!window) {
        GTEST_SKIP() << "No display: " << window.Error;
    }
    // The display's layout may be any; each key prints one mark of its own, and 0 to 9 and the
    // letters are told apart.
    const std::string w = window.Value->PrintedOn(Key::W);
    const std::string digit = window.Value->PrintedOn(Key::Digit5);
    // Only presence and difference can be checked: on a French layout the key in the place of W
    // prints Z.
    EXPECT_FALSE(w.empty());
    EXPECT_FALSE(digit.empty());
    EXPECT_NE(w, digit);
    // Keys without a printed character of their own give an empty label, the same answer as the
    // headless window gives for any key asked of it here.
    EXPECT_EQ(window.Value->PrintedOn(Key::Escape), "");
    EXPECT_EQ(window.Value->PrintedOn(Key::F5), "");
}

TEST(WindowDisplay, NoDisplayGivesAnErrorNotACrash) {
    const char* display = std::getenv("DISPLAY");
    // Copied at once, because setenv may invalidate the pointer getenv returned. An unset variable
    // is kept as an empty string, which the end of the test takes to mean unset.
    const std::string saved = display != nullptr ? display : "";
    setenv("DISPLAY", ":9999", 1);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver != nullptr ? driver : "";
    // Fixes the driver to X11, or SDL could pick another one that does not look at DISPLAY and
    // open a window after all.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    auto window = Window::Create(WindowSettings{});
    EXPECT_FALSE(window);
    EXPECT_FALSE(window.Error.empty());
    // The environment belongs to the whole process, so without this later tests in the same run
    // would find no display either.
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
