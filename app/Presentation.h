#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/PlatformEvent.h"
#include "engine/platform/SafeArea.h"
#include "engine/render/RenderStats.h"

namespace Engine {
class AssetDatabase;
class AssetPrefetch;
class AudioSystem;
class IRenderer;
class InputSystem;
class RenderSystem;
class UiSystem;
class Window;
class World;
}  // namespace Engine

namespace Grimhalde {

class DebugConsole;

/// What a player sees and hears: the window, the renderer, the audio device, and the physics
/// and render systems in the world, with the asset loaders that need them. A headless run gets
/// the same systems on a window stand-in, a renderer that draws nothing and a silent device.
class Presentation {
public:
    Presentation();
    ~Presentation();

    /// Opens the window (or its headless stand-in) of `size` window units (0 keeps the default);
    /// false, with the reason logged, when it cannot be opened. NoDisplay() then tells whether
    /// there was no display at all.
    bool OpenWindow(bool headless, glm::ivec2 size = {0, 0}, bool fullscreen = false);
    /// Once the data folder is known: fills the screen when the player's options say so (the
    /// F11 choice of an earlier run).
    void RestoreFullscreen();
    bool IsFullscreen() const;
    bool NoDisplay() const { return _noDisplay; }
    /// Adds the backends to `world` in frame order and registers the loaders they serve.
    void AttachTo(Engine::World& world, Engine::AssetDatabase& assets, Engine::InputSystem& input,
                  Engine::UiSystem& ui);
    /// The insets the widgets keep clear of, instead of what the platform reports (a notch
    /// simulated on the desktop).
    void SetSafeAreaOverride(std::optional<Engine::SafeAreaInsets> insets) {
        _safeAreaOverride = insets;
    }
    /// Pumps window events into the input layer and puts the render quality option in effect;
    /// true once the player closed the window or the system ends the app.
    bool PollEvents();
    /// Handles `event` as if the window had reported it: the lifecycle's moments on a desktop,
    /// for tests (the script's `app` command).
    void Raise(const Engine::PlatformEvent& event);
    /// Destroys the GL context and makes a new one mid-play, as a phone may (the script's
    /// `gl reset`); the renderer makes everything again. An empty string on success, else why
    /// not.
    std::string ReplaceGlContext();
    /// Between leaving the screen and coming back: nothing is drawn or shown meanwhile, from
    /// the frame in which the app leaves on.
    bool InBackground() const { return _inBackground; }
    /// The system ends the app: the quit path must run now, without another frame.
    bool Terminating() const { return _terminating; }
    /// Shows the frame just drawn; nothing while in the background.
    void Present();
    /// Saves the last drawn frame; an empty string on success, else what went wrong.
    std::string SaveScreenshot(const std::string& path);
    bool IsDrawing() const;
    /// How long making the renderer took, in milliseconds (its programs are built later).
    double RendererSetUpMilliseconds() const { return _rendererSetUpMilliseconds; }
    /// What the renderer has built so far and what the last frame cost.
    Engine::RenderStats GetRenderStats() const;
    /// In a window, makes ready ahead of time what `sceneFiles` (and their prefabs) will ask
    /// for, so that no scene's opening frame does it: the glyphs of every label size, packed
    /// on a worker thread from now on, and the assets, loaded over quiet frames (AssetPrefetch).
    void PrepareScenes(Engine::World& world, Engine::AssetDatabase& assets,
                       std::vector<std::string> sceneFiles);
    /// The console the back-quote and F1 keys open; drawn over everything and, while open,
    /// given the typed text and keys instead of the game. Null detaches it.
    void SetConsole(DebugConsole* console);

private:
    void OnPlatformEvent(const Engine::PlatformEvent& event);
    /// Leaving the screen (true) or coming back: the sound output, the drawing and the work
    /// made ahead stop or go on together.
    void SetOffScreen(bool away);
    /// Lets go of what can be made again: assets nobody holds (those made ahead of need among
    /// them) and the glyph sheets of sizes not on screen. Logged.
    void ReleaseMemory();
    void OnKey(Engine::Key key);
    /// Keeps the window's fullscreen state in the player's options for the next run.
    void RememberFullscreen() const;
    /// The game's icon on the window, from the assets.
    void SetWindowIcon(const Engine::AssetDatabase& assets);
    /// True when the console takes `event` away from the game.
    bool ConsoleTakes(const Engine::PlatformEvent& event);

    std::unique_ptr<Engine::Window> _window;
    std::unique_ptr<Engine::IRenderer> _renderer;
    Engine::InputSystem* _input = nullptr;
    Engine::RenderSystem* _render = nullptr;
    Engine::UiSystem* _ui = nullptr;
    Engine::AudioSystem* _audio = nullptr;
    Engine::AssetDatabase* _assets = nullptr;
    Engine::AssetPrefetch* _prefetch = nullptr;
    int _presented = 0;
    double _rendererSetUpMilliseconds = 0.0;
    std::optional<Engine::SafeAreaInsets> _safeAreaOverride;
    bool _inBackground = false;
    bool _terminating = false;
    DebugConsole* _console = nullptr;
    bool _headless = false;
    bool _noDisplay = false;
};

}  // namespace Grimhalde
