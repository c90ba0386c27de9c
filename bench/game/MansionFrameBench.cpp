// The mansion walk frame as the executable runs it: the executable's systems (input, interface,
// services, the test advertisement, silent audio, physics, and rendering with the interface as
// its overlay) on the executable's headless window stand-in, or on a real 1280x720 window.
// The run starts like the game: the start-up scene, the main menu, then the mansion, and the
// player walks the same looping path as the simulation benchmark with the same look drags.
// Reports the mean and 99th percentile per frame (window events, the world's step and the
// present), the longest frame, the frame that opened the mansion, and the peak memory.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "app/TestAdvertisementScreen.h"
#include "bench/game/LookDrag.h"
#include "bench/game/OpenDoors.h"
#include "bench/game/WalkDriver.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

constexpr int Initialization = 0;
constexpr int MainMenu = 1;
constexpr int Mansion = 2;
constexpr float Frame = 1.0f / 60.0f;

const std::vector<std::string> kSceneFiles = {
    "scenes/Initialization.json", "scenes/MainMenu.json", "scenes/Mansion.json",
    "scenes/Death.json",          "scenes/Cellar.json",   "scenes/Final.json",
};

const std::vector<GrimhaldeBench::PathPoint>& Path() {
    static const std::vector<GrimhaldeBench::PathPoint> path = {
        {0.0f, 5.0f},  {-9.0f, 5.0f}, {-9.0f, 8.5f}, {-9.0f, 5.0f}, {-9.0f, 1.5f},
        {-9.0f, 5.0f}, {9.0f, 5.0f},  {9.0f, 2.3f},  {9.0f, 5.0f},  {0.0f, 5.0f},
        {0.0f, 16.5f}, {0.0f, 5.0f},  {0.0f, 1.5f},
    };
    return path;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// The executable's world, put together in the executable's order.
struct GameFrame {
    explicit GameFrame(bool headless)
        : assets({std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "assets", GRIMHALDE_ASSETS_DIR}) {
        Grimhalde::RegisterGameTypes();
        // The connectivity check is refused at once, as offline.
        assets.SetOverride("ConnectivityCheckConfig._address", "http://127.0.0.1:9/");
        // The ghost kept away, so that she neither catches the walker nor counts in the walk.
        assets.SetOverride("GrimhaldeConfig._minAppearanceTime", "1000");
        assets.SetOverride("GrimhaldeConfig._maxAppearanceTime", "1001");
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / "grimhalde-frame-bench";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::Application::SetPersistentDataPath(data.string());
        opened = presentation.OpenWindow(headless);
        if (!opened) {
            return;
        }
        input = &world.AddSystem<Engine::InputSystem>();
        ui = &world.AddSystem<Engine::UiSystem>(world, input);
        world.AddSystem<Engine::ServicesFrameSystem>();
        world.AddSystem<Grimhalde::TestAdvertisementScreen>(world);
        presentation.AttachTo(world, assets, *input, *ui);
        world.SetSceneList(Engine::MakeSceneList(assets, kSceneFiles));
        presentation.PrepareScenes(world, assets, kSceneFiles);
    }
    ~GameFrame() { world.Shutdown(); }

    double Step() {
        const auto start = std::chrono::steady_clock::now();
        presentation.PollEvents();
        world.Step(Frame);
        presentation.Present();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count();
    }

    /// Start-up to the main menu, then the mansion; the time of the frame that opened it.
    double OpenMansion() {
        world.LoadScene(Initialization);
        for (int i = 0; i < 600 && (world.ActiveScene() == nullptr ||
                                    world.ActiveScene()->BuildIndex() != MainMenu);
             ++i) {
            Step();
        }
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        world.LoadScene(Mansion);
        return Step();
    }

    Engine::AssetDatabase assets;
    Grimhalde::Presentation presentation;
    Engine::World world;
    Engine::InputSystem* input = nullptr;
    Engine::UiSystem* ui = nullptr;
    bool opened = false;
};

void BM_MansionGameFrame(benchmark::State& state) {
    Engine::InitializeLogging("", true);
    const bool headless = state.range(0) == 0;
    auto game = std::make_unique<GameFrame>(headless);
    if (!game->opened) {
        state.SkipWithError("no window can be opened here (run under a display or Xvfb)");
        return;
    }
    const double opening = game->OpenMansion();
    for (int i = 0; i < 30; ++i) {
        game->Step();
    }
    const int doors = GrimhaldeBench::OpenUnlockedDoors(game->world);
    GrimhaldeBench::WalkDriver driver(game->world, *game->input, Path(), true);
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    int frame = 0;
    const Engine::RenderSystem* rendering = game->world.GetSystem<Engine::RenderSystem>();
    double draws = 0.0;
    for (auto _ : state) {
        driver.BeforeFrame();
        GrimhaldeBench::InjectLookDrag(*game->input, frame);
        micros.push_back(game->Step());
        draws += rendering != nullptr ? rendering->Renderer().GetStats().DrawCalls : 0;
        ++frame;
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (double m : micros) {
        sum += m;
    }
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] =
        sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    state.counters["max_us"] = sorted.back();
    state.counters["open_us"] = opening;
    state.counters["peak_MiB"] = PeakMiB();
    state.counters["draws"] = draws / static_cast<double>(micros.size());
    state.counters["path_point"] = static_cast<double>(driver.NextIndex());
    state.counters["points_reached"] = driver.Reached();
    state.counters["doors_opened"] = doors;
    game.reset();
}

// Arg 0: headless, as `grimhalde --headless`; arg 1: in a window, as `grimhalde`.
BENCHMARK(BM_MansionGameFrame)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MansionGameFrame)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
