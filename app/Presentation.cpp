/*
 * Joins the window, the renderer and the audio to the world, and routes platform events to the
 * debug console, the game's input and the window's own keys. OpenWindow has to succeed before
 * AttachTo, which adds the systems and asset loaders and starts the event flow; PrepareScenes then
 * sets up the loading ahead. In each frame PollEvents takes in events and settings, and Present
 * shows the result. Systems are held as plain pointers that stay null until attached, which is why
 * many methods test them first. A headless run takes the same path without sound, font, icon or
 * loading ahead.
 */
#include "app/Presentation.h"

#include <chrono>

#include <ctime>
#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/DebugConsole.h"
#include "app/LabelSizes.h"
#include "app/SceneLookReader.h"
#include "app/ScreenshotFolder.h"
#include "engine/animation/AnimationAssetLoaders.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetPrefetch.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Font.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/PictureReader.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureAsset.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameOptions.h"

namespace Grimhalde {

Presentation::Presentation() = default;
Presentation::~Presentation() = default;

// On failure no renderer is made, and _noDisplay tells a machine without a display from any other
// error. The renderer is created from the window, so the window has to come first.
bool Presentation::OpenWindow(bool headless, glm::ivec2 size, bool fullscreen) {
    _headless = headless;
    Engine::WindowSettings settings;
    settings.Headless = headless;
    settings.Fullscreen = fullscreen;
    // Both sides must be positive to count: a size of 1280 by 0 leaves the default width and
    // height alone.
    if (size.x > 0 && size.y > 0) {
        settings.Width = size.x;
        settings.Height = size.y;
    }
    Engine::WindowCreateResult window = Engine::Window::Create(settings);
    if (!window) {
        _noDisplay = window.NoDisplay;
        if (_noDisplay) {
            spdlog::debug("no display: {}", window.Error);
        } else {
            spdlog::error("the game's window cannot be opened: {}", window.Error);
        }
        return false;
    }
    _window = std::move(window.Value);
    const auto rendererStart = std::chrono::steady_clock::now();
    _renderer = Engine::CreateRenderer(*_window);
    _rendererSetUpMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - rendererStart)
            .count();
    return true;
}

// Dereferences the window and the renderer, so OpenWindow must have returned true. The input,
// interface and asset references are kept as plain pointers and have to outlive the calls that use
// them. The audio system is added before the loaders because the clip loader is built on its
// device.
void Presentation::AttachTo(Engine::World& world, Engine::AssetDatabase& assets,
                            Engine::InputSystem& input, Engine::UiSystem& ui) {
    _input = &input;
    _ui = &ui;
    _assets = &assets;
    Engine::AudioDeviceSettings audioSettings;
    // A headless run (tests, CI, scripted checks) must never make a sound on the machine.
    audioSettings.ForceSilent = _headless;
    Engine::AudioSystem& audio = world.AddSystem<Engine::AudioSystem>(audioSettings);
    _audio = &audio;
    world.AddSystem<Engine::PhysicsSystem>();
    Engine::RenderSystem& render = world.AddSystem<Engine::RenderSystem>(*_renderer);
    _render = &render;
    // The console is drawn after the interface and so lies on top of it. _console is read at draw
    // time, so SetConsole may be called later, or again with null.
    render.AddOverlay([this, &ui](Engine::IRenderer& renderer) {
        ui.Draw(renderer);
        if (_console != nullptr) {
            _console->Draw(renderer, ui.DefaultFont());
        }
    });

    for (const std::string_view extension : Engine::AudioClipExtensions()) {
        assets.RegisterLoader(std::string(extension), Engine::MakeAudioClipLoader(audio.Device()));
    }
    // The texture loader keeps this plain pointer, so no .png may be loaded through the database
    // once the renderer is gone.
    Engine::IRenderer* renderer = _renderer.get();
    using AssetPointer = std::shared_ptr<Engine::Asset>;
    assets.RegisterLoader(".png",
                          [renderer](Engine::AssetStream& file) -> Engine::Result<AssetPointer> {
                              return Engine::ReadTextureAsset(renderer, file, file.AssetPath());
                          });
    assets.RegisterLoader(".mesh.json",
                          [](Engine::AssetStream& file) -> Engine::Result<AssetPointer> {
                              return Engine::ReadMeshAsset(file, file.AssetPath());
                          });
    Engine::RegisterAnimationLoaders(assets);

    const glm::ivec2 drawable = _window->GetDrawableSize();
    // A window with no drawable area leaves the screen sizes as they were. Input is given the
    // window size as well, since the two differ on high-density displays.
    if (drawable.x > 0 && drawable.y > 0) {
        input.SetScreenSize(drawable, _window->GetWindowSize());
        ui.SetScreenSize(glm::vec2(drawable));
    }
    if (!_headless) {
        _window->StartControllers();
        input.SetRefreshRateSource(
            [window = _window.get()] { return window->CurrentRefreshRate(); });
        input.SetKeyLabelSource(
            [window = _window.get()](Engine::Key key) { return window->PrintedOn(key); });
        input.SetDevices(_window->HasMouse(), _window->HasTouchScreen());
        spdlog::info("input: {}, {}", input.HasMouse() ? "a mouse" : "no mouse",
                     input.HasTouchScreen() ? "a touch screen" : "no touch screen");
        input.SetPointerCaptureHandler(
            [window = _window.get()](bool captured) { window->SetPointerCaptured(captured); });
    }
    // Nothing is drawn headless: the font is not even read.
    if (!_headless) {
        SetWindowIcon(assets);
        Engine::Result<Engine::AssetStream> file = assets.Open("fonts/DejaVuSans.ttf");
        // A file that does not open is turned into the same kind of failed result as a font that
        // cannot be read, so one warning covers both.
        Engine::Result<std::shared_ptr<Engine::Font>> font =
            file.Ok()
                ? _renderer->ReadFont(file.Value())
                : Engine::Result<std::shared_ptr<Engine::Font>>(Engine::Failure{file.Error()});
        if (font.Ok()) {
            ui.SetDefaultFont(std::move(font).Value());
        } else {
            spdlog::warn("the interface font could not be read ({}); labels stay blank",
                         font.Error());
        }
    }
    // Comes after the input pointer is set, because OnPlatformEvent uses it without a test. The
    // callback holds this object's address, so the object must stay where it is while the window
    // can deliver events.
    _window->SetEventCallback(
        [this](const Engine::PlatformEvent& event) { OnPlatformEvent(event); });
}

// Sends an event down the same path as one delivered by the window. The window has not seen such
// an event itself, so for the two that end the game the quit is requested here, before the usual
// handling.
void Presentation::Raise(const Engine::PlatformEvent& event) {
    if (event.EventType == Engine::PlatformEvent::Type::Terminating ||
        event.EventType == Engine::PlatformEvent::Type::Quit) {
        // A script's further lines are not run either.
        _window->RequestQuit();
        Engine::Application::Quit();
    }
    OnPlatformEvent(event);
}

// An empty string means success; any other text is the reason for the failure.
std::string Presentation::ReplaceGlContext() {
    if (_window == nullptr || !_window->HasGlContext()) {
        return "no GL context in this run";
    }
    return _window->ReplaceGlContext() ? "" : "no new GL context could be made (the old one kept)";
}

// The state of the application is dealt with first, then the console may keep the event, and only
// what is left reaches the game. An F12 press with the console open, for example, is let through
// by ConsoleTakes, goes to the input and then takes a screenshot in OnKey.
void Presentation::OnPlatformEvent(const Engine::PlatformEvent& event) {
    using Type = Engine::PlatformEvent::Type;
    switch (event.EventType) {
        case Type::EnteringBackground:
            // The pause and the save follow in the frame's input phase, as for a lost focus;
            // that frame already draws nothing.
            SetOffScreen(true);
            spdlog::info("the game left the screen: paused, saving, sound off");
            break;
        case Type::EnteredForeground:
            SetOffScreen(false);
            spdlog::info("the game is on the screen again: sound on");
            break;
        case Type::Terminating:
            _terminating = true;
            spdlog::info("the system ends the game: quitting now");
            break;
        case Type::LowMemory:
            ReleaseMemory();
            // Returns instead of breaking: unlike the other cases here, this event concerns
            // neither the console nor the input.
            return;
        default:
            break;
    }
    if (ConsoleTakes(event)) {
        return;
    }
    _input->HandleEvent(event);
    // Key repeats are left out, or holding F11 would switch fullscreen back and forth.
    if (event.EventType == Type::KeyDown && !event.Repeat) {
        OnKey(event.Symbol);
    }
}

// Both directions go through here so that drawing, sound and loading ahead stop and resume
// together. The prefetch is still null before PrepareScenes and in headless runs.
void Presentation::SetOffScreen(bool away) {
    _inBackground = away;
    if (_audio != nullptr) {
        _audio->Device().SetPaused(away);
    }
    // A phone takes the surface (and with it the GL context) away as the app leaves: from the
    // frame in which it goes, nothing is drawn, shown or sent up to the GPU.
    if (_render != nullptr) {
        _render->SetSuspended(away);
    }
    if (_prefetch != nullptr) {
        _prefetch->SetHeld(away);
    }
}

// The prefetch is stopped before assets are dropped, so that it does not load more while memory is
// being freed. Unlike the hold in SetOffScreen, nothing here lifts this stop again.
void Presentation::ReleaseMemory() {
    if (_prefetch != nullptr) {
        _prefetch->Stop();
    }
    const size_t assets = _assets != nullptr ? _assets->DropUnheld() : 0;
    Engine::Font* font = _ui != nullptr ? _ui->DefaultFont() : nullptr;
    const int sheets = font != nullptr ? font->DropSheetsNotDrawnLately() : 0;
    spdlog::info(
        "low memory: let go of {} asset(s) nobody holds and {} glyph sheet(s) not on screen; "
        "nothing more is loaded ahead",
        assets, sheets);
}

void Presentation::OnKey(Engine::Key key) {
    if (key == Engine::Key::F12) {
        const std::filesystem::path folder = ScreenshotFolder::ForThisRun();
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The stamp is eight digits, a dash and six digits: 15 characters and the closing null,
        // which fit in the 32.
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string file = ScreenshotFolder::NewFile(folder, stamp).string();
        // The renderer logs where a saved screenshot went.
        if (const std::string error = SaveScreenshot(file); !error.empty()) {
            spdlog::error("screenshot '{}' failed: {}", file, error);
        }
    } else if (key == Engine::Key::F11) {
        _window->ToggleFullscreen();
        // Stores the state the window reports after the switch, not the one that was asked for.
        RememberFullscreen();
    }
}

void Presentation::SetWindowIcon(const Engine::AssetDatabase& assets) {
    Engine::Result<Engine::AssetStream> file = assets.Open("ui/window_icon.png");
    Engine::Result<Engine::DecodedPicture> picture =
        file.Ok() ? Engine::DecodePicture(file.Value(), Engine::PictureRows::TopFirst)
                  : Engine::Result<Engine::DecodedPicture>(Engine::Failure{file.Error()});
    if (!picture.Ok()) {
        spdlog::info("the window's icon could not be read ({}); the desktop's is shown",
                     picture.Error());
        return;
    }
    const Engine::DecodedPicture& icon = picture.Value();
    _window->SetIcon(icon.Rgba.data(), icon.Width, icon.Height);
}

// Only ever switches fullscreen on: a window opened fullscreen stays so even when the saved option
// is off.
void Presentation::RestoreFullscreen() {
    if (_window != nullptr && !_window->IsFullscreen() &&
        ProjectGrimhalde::GameOptions::Current().Fullscreen) {
        _window->SetFullscreen(true);
    }
}

bool Presentation::IsFullscreen() const {
    return _window != nullptr && _window->IsFullscreen();
}

// Changes one field in a copy of the current options, so the others keep their values, and calls
// Change only when the state really differs. The window must exist.
void Presentation::RememberFullscreen() const {
    ProjectGrimhalde::PlayerOptions options = ProjectGrimhalde::GameOptions::Current();
    if (options.Fullscreen != _window->IsFullscreen()) {
        options.Fullscreen = _window->IsFullscreen();
        ProjectGrimhalde::GameOptions::Change(options);
    }
}

// The previous console is called here to clear its callback, so it must still be alive: pass null
// before destroying a console that is set.
void Presentation::SetConsole(DebugConsole* console) {
    if (_console != nullptr) {
        _console->SetOpenChangedCallback({});
    }
    _console = console;
    // The console is already stored at this point, so without a real window it still receives
    // events; only the switching of text input is skipped.
    if (_headless || _window == nullptr) {
        return;
    }
    // Text input starts on; the game wants it (and an on-screen keyboard, where there is one)
    // only while the console is open.
    if (_console == nullptr || !_console->IsOpen()) {
        _window->SetTextInput(false);
    }
    if (_console != nullptr) {
        _console->SetOpenChangedCallback(
            [window = _window.get()](bool open) { window->SetTextInput(open); });
    }
}

// True means the event is used up and must not reach the game. The toggle keys are taken even
// while the console is closed, everything else only while it is open.
bool Presentation::ConsoleTakes(const Engine::PlatformEvent& event) {
    if (_console == nullptr) {
        return false;
    }
    using Key = DebugConsole::Key;
    using Type = Engine::PlatformEvent::Type;
    switch (event.EventType) {
        case Type::KeyDown: {
            const Engine::Key key = event.Symbol;
            if (key == Engine::Key::BackQuote || key == Engine::Key::F1) {
                // A repeat is swallowed without toggling; otherwise a held key would open and
                // close the console over and over.
                if (!event.Repeat) {
                    _console->PressKey(Key::Toggle);
                }
                return true;
            }
            // F11 and F12 are let through so that fullscreen and screenshots work with the console
            // open.
            if (!_console->IsOpen() || key == Engine::Key::F11 || key == Engine::Key::F12) {
                return false;
            }
            if (key == Engine::Key::Return || key == Engine::Key::KeypadEnter) {
                _console->PressKey(Key::Submit);
            } else if (key == Engine::Key::Backspace) {
                _console->PressKey(Key::Backspace);  // held, it repeats
            } else if (key == Engine::Key::Escape) {
                _console->PressKey(Key::Close);
            }
            // Every other key is typing: WASD must not walk the player meanwhile. Releases still
            // reach the game, so a key held when the console opened does not stay down.
            return true;
        }
        case Type::Text:
            if (_console->IsOpen()) {
                _console->TypeText(event.Text);
                return true;
            }
            return false;
        case Type::MouseButtonDown: {
            // Clicks that stem from a touch are left to the FingerDown case, which makes its own
            // test against the panel.
            if (!_console->IsOpen() || event.FromTouch) {
                return false;
            }
            // Window coordinates, y down, against the panel measured in drawable pixels.
            const float pixelY = static_cast<float>(event.Position.y) * _window->GetPixelScale();
            return pixelY <
                   DebugConsole::PanelHeight(static_cast<float>(_window->GetDrawableSize().y));
        }
        case Type::FingerDown:
            // Finger positions are fractions of the height: 0.25 on a drawable 1080 pixels high is
            // pixel 270.
            return _console->IsOpen() &&
                   event.Normalized.y * static_cast<float>(_window->GetDrawableSize().y) <
                       DebugConsole::PanelHeight(static_cast<float>(_window->GetDrawableSize().y));
        default:
            return false;
    }
}

// Events are handled first, so an option or a quit request they change already counts in the same
// frame. The render quality is handed over on each call, which lets a changed option take effect
// without any notification. The result is whether the window has been asked to quit.
bool Presentation::PollEvents() {
    _window->PollEvents();
    if (_ui != nullptr) {
        // The platform may move its insets at any time (a rotation puts the notch on the other
        // side); the widgets follow in the same frame.
        const Engine::SafeAreaInsets insets =
            _safeAreaOverride.value_or(Engine::SafeArea::Reported());
        _ui->SetSafeArea(glm::vec4(insets.Left, insets.Top, insets.Right, insets.Bottom));
    }
    if (_render != nullptr) {
        _render->SetRenderQuality(ProjectGrimhalde::GameOptions::Current().RenderQuality);
    }
    return _window->IsQuitRequested();
}

void Presentation::Present() {
    if (_inBackground) {
        return;  // no surface to show it on
    }
    _window->Present();
    if (Engine::Font* font = _ui != nullptr ? _ui->DefaultFont() : nullptr) {
        font->EndFrame();
    }
    // A frame that showed nothing (the start-up scene's, before the menu) sends one packed
    // glyph sheet up ahead of its first text; later ones go in the quiet frames of the scenes.
    // The window's first frame, long already with its first present, is left alone.
    const Engine::RenderStats shown = _renderer->GetStats();
    // The order of these tests matters: the counter has to go up before the statistics are looked
    // at, or it would count only empty frames. The first presented frame with a font makes it 1
    // and fails the test; from the second on, a frame without meshes and sprites makes one sheet.
    if (Engine::Font* font = _ui != nullptr ? _ui->DefaultFont() : nullptr;
        font != nullptr && ++_presented > 1 && shown.MeshesSubmitted == 0 &&
        shown.SpritesDrawn == 0) {
        font->MakePreparedAtlases(1);
    }
}

// Returns an empty string on success and the reason otherwise, which is what OnKey tests.
std::string Presentation::SaveScreenshot(const std::string& path) {
    if (!_renderer->IsDrawing()) {
        return "this run draws nothing (headless)";
    }
    return _renderer->SaveScreenshot(path);
}

// May be asked before the window is open; the figures are then those of a default RenderStats.
Engine::RenderStats Presentation::GetRenderStats() const {
    return _renderer != nullptr ? _renderer->GetStats() : Engine::RenderStats{};
}

bool Presentation::IsDrawing() const {
    return _renderer != nullptr && _renderer->IsDrawing();
}

// Expects the scene files in build order, the start-up scene first and the main menu second.
// AttachTo has to come before it, since without the interface's font no glyph sheets are prepared.
void Presentation::PrepareScenes(Engine::World& world, Engine::AssetDatabase& assets,
                                 std::vector<std::string> sceneFiles) {
    if (_headless || _window == nullptr) {
        return;  // nothing is drawn: what headless runs load stays as it was
    }
    if (Engine::Font* font = _ui != nullptr ? _ui->DefaultFont() : nullptr) {
        const glm::vec2 screen(_window->GetDrawableSize());
        // The work is handed over as a function that owns copies of the sources, names and screen
        // size, so it depends on none of this call's variables when it runs later. The sizes hold
        // for the drawable size at this moment.
        font->PrepareAtlases([sources = assets.Sources(), files = sceneFiles, screen] {
            return LabelPixelSizes(sources, files, screen);
        });
    }
    // The main menu follows the start-up screen: its programs are built while the screen waits.
    if (sceneFiles.size() > 1) {
        _renderer->ExpectScene(ReadSceneLook(assets, sceneFiles[1]));
    }
    // The list is moved away here, so the steps above that read it have to stay in front.
    Engine::AssetPrefetch& prefetch =
        world.AddSystem<Engine::AssetPrefetch>(world, assets, std::move(sceneFiles));
    _prefetch = &prefetch;
    if (Engine::Font* font = _ui != nullptr ? _ui->DefaultFont() : nullptr) {
        // The sheets come up one a frame; the packing may still be under way.
        prefetch.SetQuietWork(
            [font] { return font->MakePreparedAtlases(1) > 0 || font->IsPreparing(); });
    }
}

}  // namespace Grimhalde
