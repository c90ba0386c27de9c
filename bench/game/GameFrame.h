#pragma once

// The executable's world, put together in the executable's order: input, interface, services,
// the test advertisement, silent audio, physics, and rendering with the interface as its
// overlay, on the executable's headless window stand-in or on a real window. Offline, with the
// ghost kept away unless a benchmark brings her itself.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/GameTypes.h"
#include "app/Presentation.h"
#include "app/TestAdvertisementScreen.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/ui/UiSystem.h"

namespace GrimhaldeBench {

struct GameFrame {
    static constexpr int Initialization = 0;
    static constexpr int MainMenu = 1;
    static constexpr int Mansion = 2;
    static constexpr float Frame = 1.0f / 60.0f;

    /// `size` in window units; 0 keeps the executable's default window.
    explicit GameFrame(bool headless, glm::ivec2 size = {0, 0})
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
        opened = presentation.OpenWindow(headless, size);
        if (!opened) {
            return;
        }
        input = &world.AddSystem<Engine::InputSystem>();
        ui = &world.AddSystem<Engine::UiSystem>(world, input);
        world.AddSystem<Engine::ServicesFrameSystem>();
        world.AddSystem<Grimhalde::TestAdvertisementScreen>(world);
        presentation.AttachTo(world, assets, *input, *ui);
        const std::vector<std::string> scenes = {
            "scenes/Initialization.json", "scenes/MainMenu.json", "scenes/Mansion.json",
            "scenes/Death.json",          "scenes/Cellar.json",   "scenes/Final.json",
        };
        world.SetSceneList(Engine::MakeSceneList(assets, scenes));
        presentation.PrepareScenes(world, assets, scenes);
    }
    ~GameFrame() { world.Shutdown(); }
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    /// One frame as the executable runs it (window events, the world's step, the present), in
    /// microseconds.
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

}  // namespace GrimhaldeBench
