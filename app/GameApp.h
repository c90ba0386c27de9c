#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FrameTimes.h"
#include "app/ScriptCommand.h"

namespace Engine {
class AssetDatabase;
class SceneLoader;
class World;
class InputSystem;
class UiSystem;
}  // namespace Engine

namespace Grimhalde {

class CommandExecutor;
class DebugConsole;
class Presentation;
class ScriptRunner;

/// The running game: sets up the data folder, the assets and the world with its systems, opens
/// the start-up scene and runs the frame loop until the game quits; then the quit notifications
/// run (the quit save among them). The window, renderer and audio join here as systems of the
/// world when they are wired in; a headless run is the same loop without them.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();

    /// When the process started, for the start-up timing in the log.
    static void MarkProcessStart();

    /// Runs the game (or the asset validation); the process's exit status.
    int Run();

private:
    /// The process's exit status when the folder cannot be used, 0 otherwise.
    int SetUpDataFolder();
    bool ReadScript(std::vector<ScriptCommand>& commands);
    /// Finds the game's data and opens its database; the exit status when it cannot, else 0.
    int SetUpAssets();
    int ValidateAssets();
    /// The window (or its headless stand-in), before anything else is set up.
    bool OpenPresentation();
    /// The world and its systems; with `startGame` the start-up scene is asked for.
    bool SetUpWorld(bool startGame);
    void Loop();
    void AfterFrame(double frameMilliseconds);

    AppOptions _options;
    std::unique_ptr<Engine::AssetDatabase> _assets;
    std::string _assetsFound;  // where the data came from, for the log
    bool _dataDamaged = false;  // the run stopped on damaged data (status 1)
    std::unique_ptr<Presentation> _presentation;
    std::unique_ptr<Engine::World> _world;
    Engine::InputSystem* _input = nullptr;
    Engine::UiSystem* _ui = nullptr;
    std::unique_ptr<CommandExecutor> _executor;
    std::unique_ptr<ScriptRunner> _script;
    std::unique_ptr<DebugConsole> _console;
    bool _menuReached = false;
    bool _sceneOpened = false;
    double _windowReadyMilliseconds = 0.0;  ///< from process start, for the start-up split
    FrameTimes _frameTimes;
    long long _frames = 0;
};

}  // namespace Grimhalde
