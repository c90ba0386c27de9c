#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "app/AssetFolders.h"
#include "app/CommandExecutor.h"
#include "app/DebugConsole.h"
#include "app/GameAssetChecks.h"
#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "app/QuitSignals.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "app/TestAdvertisementScreen.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetValidator.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ExecutableFolder.h"
#include "engine/services/Advertising.h"
#include "engine/services/CertificateBundle.h"
#include "engine/services/FileStorage.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/PersistentDataFolder.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/services/WebRequest.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameScene.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/ui/FPSCounter.h"

namespace Grimhalde {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& ProcessStart() {
    static Clock::time_point start = Clock::now();
    return start;
}

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - ProcessStart()).count();
}

// The one line a player without a display sees.
constexpr const char* kNoDisplayLine =
    "no display: run it on a graphical desktop or under xvfb-run, or pass --headless";

// Log files of this many runs are kept in the data folder's Logs/.
constexpr int kKeptRunLogs = 5;

// At most this many frames before the main menu's first run back to back.
constexpr long long kUnpacedStartUpFrames = 30;

// How often the events are read while the game is off the screen.
constexpr int kBackgroundPollMilliseconds = 50;

// In build-index order: the GameScene values.
const std::vector<std::string> kSceneFiles = {
    "scenes/Initialization.json", "scenes/MainMenu.json", "scenes/Mansion.json",
    "scenes/Death.json",          "scenes/Cellar.json",   "scenes/Final.json",
};

}  // namespace

GameApp::GameApp(AppOptions options) : _options(std::move(options)) {}

GameApp::~GameApp() = default;

void GameApp::MarkProcessStart() {
    ProcessStart() = Clock::now();
}

int GameApp::Run() {
    Engine::InitializeLogging(_options.LogFile, false);
    QuitSignals::Install();
    RegisterGameTypes();
    if (const int status = SetUpAssets(); status != 0) {
        return status;
    }
    if (_options.ValidateAssets) {
        // The loaders come with the backends: set those up, quietly and without a window.
        _options.Headless = true;
        spdlog::info("{}", _assetsFound);
        if (!SetUpWorld(false)) {
            return 1;
        }
        return ValidateAssets();
    }
    std::vector<ScriptCommand> commands;
    if (!ReadScript(commands)) {
        return 2;
    }
    // Before the data folder is touched: a run that cannot show anything leaves no trace.
    const bool opened = OpenPresentation();
    _windowReadyMilliseconds =
        MillisecondsSinceStart() - _presentation->RendererSetUpMilliseconds();
    if (!opened) {
        if (_presentation->NoDisplay()) {
            std::cerr << kNoDisplayLine << '\n';
            return 2;
        }
        return 1;
    }
    if (const int status = SetUpDataFolder(); status != 0) {
        return status;
    }
    spdlog::info("{}", _assetsFound);
    _presentation->RestoreFullscreen();
    ProjectGrimhalde::FPSCounter::SetReadOutShown(_options.ShowFrameRate);
    if (_options.Seed) {
        Engine::Random::Seed(*_options.Seed);
        spdlog::info("random draws seeded with {}", *_options.Seed);
    }
    if (!SetUpWorld(true)) {
        return 1;
    }
    if (_options.ScriptFile == kScriptFromStandardInput) {
        // Without pacing, no frame passes while the driver works out its next line.
        _script = std::make_unique<ScriptRunner>(std::make_unique<ScriptStream>(STDIN_FILENO),
                                                 _options.NoPacing, *_executor);
    } else if (!commands.empty() || !_options.ScriptFile.empty()) {
        _script = std::make_unique<ScriptRunner>(std::move(commands), *_executor);
    }
    Loop();
    bool screenshotFailed = false;
    if (!_options.ScreenshotFile.empty()) {
        const std::string error = _presentation->SaveScreenshot(_options.ScreenshotFile);
        if (!error.empty()) {
            spdlog::error("--screenshot {}: not taken: {}", _options.ScreenshotFile, error);
            screenshotFailed = true;
        }
    }
    // Quit notifications (the quit save) run here, then every scene is destroyed.
    _world->Shutdown();
    for (const std::string& unused : _assets->UnusedOverrides()) {
        spdlog::warn("--set {} matched no configuration asset that was loaded", unused);
    }
    spdlog::info("quit after {} frames", _frames);
    if (const std::string times = _frameTimes.Summary(); !times.empty()) {
        spdlog::info("{}", times);
    }
    if (const std::string openings = _frameTimes.Openings(); !openings.empty()) {
        spdlog::info("{}", openings);
    }
    if (_dataDamaged) {
        return 1;
    }
    const int failed = _script ? _script->FailedCount() : 0;
    if (failed > 0 && !_options.KeepGoing) {
        spdlog::error("{} script command(s) failed; exit status 3 (--keep-going ignores them)",
                      failed);
        return 3;
    }
    // Like a failed screenshot command: whoever asked for the picture must learn it is missing.
    if (screenshotFailed && !_options.KeepGoing) {
        spdlog::error(
            "the --screenshot picture was not taken; exit status 3 (--keep-going ignores it)");
        return 3;
    }
    return 0;
}

int GameApp::SetUpAssets() {
    const AssetSearch search = FindAssetFolders(_options.AssetsDir, std::getenv(AssetsVariable),
                                                Engine::ExecutableFolder(), kSceneFiles.front());
    if (search.Status != 0) {
        spdlog::error("{}", search.Message);
        return search.Status;
    }
    std::string roots;
    for (const std::filesystem::path& root : search.Found.Roots) {
        if (!roots.empty()) {
            roots += ", ";
        }
        roots += fmt::format("'{}'", root.string());
    }
    _assetsFound = fmt::format("game data from {}: {}", search.Found.Origin, roots);
    _assets = std::make_unique<Engine::AssetDatabase>(search.Found.Sources);
    _assets->RegisterLoader(".pem", Engine::CertificateBundle::Load);
    for (const std::string& setting : _options.Overrides) {
        const size_t equals = setting.find('=');
        if (!_assets->SetOverride(setting.substr(0, equals), setting.substr(equals + 1))) {
            spdlog::error("--set {}: expected ASSET.FIELD=VALUE", setting);
            return 2;
        }
    }
    // A setting that can reach nothing is a mistake, not a wish: the run would go on without it
    // (an address meant to keep a test on this machine, say).
    const std::vector<std::string> errors = _assets->CheckOverrides();
    for (const std::string& error : errors) {
        spdlog::error("{}", error);
    }
    return errors.empty() ? 0 : 2;
}

int GameApp::ValidateAssets() {
    std::vector<Engine::AssetProblem> problems =
        Engine::ValidateAll(*_assets, GameAssetChecks(kSceneFiles.front()));
    // Nothing to check is no proof of sound assets: every scene of the list must be there.
    for (const std::string& scene : kSceneFiles) {
        if (!_assets->Contains(scene)) {
            problems.push_back({scene, 0, 0, "", "", "the scene file is missing"});
            spdlog::error("{}", problems.back().ToString());
        }
    }
    if (problems.empty()) {
        spdlog::info("assets are sound");
        return 0;
    }
    spdlog::error("{} problem(s) in the assets", problems.size());
    return 1;
}

bool GameApp::ReadScript(std::vector<ScriptCommand>& commands) {
    if (_options.ScriptFile.empty() || _options.ScriptFile == kScriptFromStandardInput) {
        return true;
    }
    const Engine::FileStorage::ReadResult file =
        Engine::FileStorage::ReadAllText(_options.ScriptFile, 4 * 1024 * 1024);
    if (file.status != Engine::FileStorage::ReadResult::Status::Ok) {
        spdlog::error("script '{}' cannot be read: {}", _options.ScriptFile, file.message);
        return false;
    }
    ScriptParser::ScriptResult parsed = ScriptParser::ParseScript(file.text);
    if (!parsed.Error.empty()) {
        spdlog::error("script '{}' {}", _options.ScriptFile, parsed.Error);
        return false;
    }
    commands = std::move(parsed.Commands);
    return true;
}

int GameApp::SetUpDataFolder() {
    if (!_options.DataDir.empty()) {
        // Deleting the progress empties the folder: a folder of the player's own is refused.
        const Engine::Result<void> used = Engine::PersistentDataFolder::UseGiven(
            _options.DataDir, ProjectGrimhalde::SaveLoadSystem::OwnFolderEntries());
        if (!used.Ok()) {
            spdlog::error("--data-dir: {}", used.Error());
            return 2;
        }
    } else if (const Engine::Result<void> used =
                   Engine::PersistentDataFolder::Use(Engine::PersistentDataFolder::DefaultPath());
               !used.Ok()) {
        // A read-only home: the game is still playable, and the HUD tells the player at the
        // first save that the progress is not kept.
        spdlog::error("the game's data folder cannot be used ({}); playing on without saving",
                      used.Error());
        Engine::Application::SetPersistentDataPath({});
        return 0;
    }
    spdlog::info("data folder '{}'", Engine::Application::PersistentDataPath());
    if (_options.LogFile.empty()) {
        // A desktop program keeps its own log; the runs before the last few are of no use.
        const std::string logs = Engine::Application::PersistentDataPath() + "/Logs";
        const Engine::Result<std::string> file = Engine::StartRunLog(logs, kKeptRunLogs);
        if (!file.Ok()) {
            spdlog::warn("no log file for this run: {}", file.Error());
        }
    }
    return 0;
}

bool GameApp::OpenPresentation() {
    _presentation = std::make_unique<Presentation>();
    _presentation->SetSafeAreaOverride(_options.SafeArea);
    return _presentation->OpenWindow(
        _options.Headless, {_options.WindowWidth, _options.WindowHeight}, _options.Fullscreen);
}

bool GameApp::SetUpWorld(bool startGame) {
    if (_presentation == nullptr && !OpenPresentation()) {
        return false;
    }
    _world = std::make_unique<Engine::World>();
    // Order of the systems is the order of their hooks: input first, then the interface that
    // reads it, then the services' deliveries.
    _input = &_world->AddSystem<Engine::InputSystem>();
    _ui = &_world->AddSystem<Engine::UiSystem>(*_world, _input);
    _world->AddSystem<Engine::ServicesFrameSystem>();
    _world->AddSystem<TestAdvertisementScreen>(*_world);
    if (Engine::LocalAdvertisingService* ads = Engine::Advertising::Local();
        ads != nullptr && !_options.Headless && _options.ScriptFile.empty()) {
        // A player at the window closes the test advertisement; runs without one let it end
        // by itself.
        Engine::LocalAdvertisingService::Behaviour behaviour = ads->GetBehaviour();
        behaviour.CloseWhenCountdownEnds = false;
        ads->SetBehaviour(behaviour);
    }
    _presentation->AttachTo(*_world, *_assets, *_input, *_ui);
    _executor = std::make_unique<CommandExecutor>(*_world, _input, _ui);
    _executor->SetScreenshotTaker(
        [this](const std::string& file) { return _presentation->SaveScreenshot(file); });
    _executor->SetPlatformEventRaiser(
        [this](const Engine::PlatformEvent& event) { _presentation->Raise(event); });
    _executor->SetGlContextReplacer([this] { return _presentation->ReplaceGlContext(); });
    _console = std::make_unique<DebugConsole>(*_executor);
    _presentation->SetConsole(_console.get());
    _world->SetSceneList(Engine::MakeSceneList(*_assets, kSceneFiles));
    _presentation->PrepareScenes(*_world, *_assets, kSceneFiles);
    _world->SceneLoaded.SubscribeCallable(
        this, [this](const Engine::Scene&, Engine::LoadSceneMode) { _sceneOpened = true; });
    if (startGame) {
        _world->LoadScene(static_cast<int>(ProjectGrimhalde::GameScene::Initialization));
    }
    return true;
}

void GameApp::Loop() {
    auto previous = Clock::now();
    while (!Engine::Application::QuitRequested()) {
        if (const int signal = QuitSignals::Received(); signal != 0) {
            spdlog::info("quitting on signal {} ({})", signal, strsignal(signal));
            Engine::Application::Quit();
            break;
        }
        const auto frameStart = Clock::now();
        // The frame in which the game leaves the screen still runs its pause and save, but draws
        // and shows nothing (Presentation holds the drawing from the moment it leaves).
        const bool wasInBackground = _presentation->InBackground();
        if (_script) {
            _script->BeforeFrame();
        }
        _console->BeforeFrame();
        if (Engine::Application::QuitRequested() || _presentation->Terminating()) {
            Engine::Application::Quit();
            break;
        }
        const float dt = _options.FixedDt
                             ? *_options.FixedDt
                             : std::chrono::duration<float>(frameStart - previous).count();
        previous = frameStart;
        if (_presentation->PollEvents()) {
            Engine::Application::Quit();
            if (_presentation->Terminating()) {
                break;  // the system will not wait for another frame
            }
        }
        if (wasInBackground && _presentation->InBackground()) {
            // Off the screen no frame is drawn or stepped; the events are still read.
            std::this_thread::sleep_for(std::chrono::milliseconds(kBackgroundPollMilliseconds));
            continue;
        }
        _world->Step(dt);
        if (const std::string problem = _assets->DataProblem(); !problem.empty()) {
            // Nothing read after this could be trusted; the quit path still saves.
            spdlog::error("the game's data is damaged: {}; the game stops", problem);
            _dataDamaged = true;
            Engine::Application::Quit();
            break;
        }
        _presentation->Present();
        AfterFrame(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        if (_options.MaxFrames && _frames >= *_options.MaxFrames) {
            Engine::Application::Quit();
        }
        if (_options.NoPacing) {
            // Back to back; a worker still answering (the connectivity check) is waited for, so
            // that its answer costs no game time however busy the machine is.
            Engine::MainThreadQueue::Main().WaitForWorkers(
                Clock::now() +
                std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<float>(Engine::WebRequest::MaxTimeoutSeconds + 5.0f)));
            continue;
        }
        // Frames are paced to real time (a fixed step lasts its own length), so scripted waits,
        // the network and the simulated clock agree. A frame that asked for a scene load is
        // followed at once by the load, and a result handed over by a worker thread starts the
        // next frame early.
        const int target = Engine::Application::TargetFrameRate();
        const double frameSeconds =
            _options.FixedDt ? *_options.FixedDt : (target > 0 ? 1.0 / target : 0.0);
        // Nothing is shown before the menu: its frames only wait while the connectivity check
        // is out, and wake with its answer.
        Engine::MainThreadQueue& queue = Engine::MainThreadQueue::Main();
        const bool starting = !_menuReached && _frames < kUnpacedStartUpFrames;
        if (starting && (!queue.HasBusyWorkers() || queue.PendingCount() > 0)) {
            continue;
        }
        if (frameSeconds > 0.0 && !_world->IsSceneLoadPending()) {
            // Wakes early when a worker's result arrives, so it is handled in the next frame.
            Engine::MainThreadQueue::Main().WaitForWork(
                frameStart + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(frameSeconds)));
        }
    }
}

void GameApp::AfterFrame(double frameMilliseconds) {
    ++_frames;
    const Engine::Scene* active = _world->ActiveScene();
    _frameTimes.Record(frameMilliseconds, _sceneOpened,
                       active != nullptr ? active->Name() : std::string());
    _sceneOpened = false;
    if (!_menuReached && active != nullptr &&
        active->BuildIndex() == static_cast<int>(ProjectGrimhalde::GameScene::MainMenu)) {
        _menuReached = true;
        const double total = MillisecondsSinceStart();
        spdlog::info("main menu's first frame {:.1f} ms after start (frame {})", total, _frames);
        if (_presentation->IsDrawing()) {
            const double renderer = _presentation->RendererSetUpMilliseconds();
            const double programs = _presentation->GetRenderStats().ProgramMilliseconds;
            spdlog::info(
                "start-up split: window {:.1f} ms, renderer {:.1f} ms, programs {:.1f} ms, rest "
                "{:.1f} ms ({} programs built, {} waiting)",
                _windowReadyMilliseconds, renderer, programs,
                total - _windowReadyMilliseconds - renderer - programs,
                _presentation->GetRenderStats().ProgramsBuilt,
                _presentation->GetRenderStats().ProgramsPending);
        }
    }
}

}  // namespace Grimhalde
