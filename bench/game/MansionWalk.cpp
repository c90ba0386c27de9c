// Walks the mansion in a window: start-up, the main menu's play button pressed with a finger,
// then from the front door through the hall into the empty room, the radio room and the dining
// room and back, saving screenshots on the way (walk_*.png in --out).

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "bench/game/WalkDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Window.h"
#include "engine/ui/LayoutFrame.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/ScenesSwitcher.h"
#include "tests/game/PlayWorld.h"

namespace {

// One leg of the walk. The table in main fills the fields by position, so their order matters.
// When Shot is empty the stop is just a turning point, and LookAt and Pitch are not used.
struct Stop {
    GrimhaldeBench::PathPoint Point;
    /// Where to look on arrival (a floor point), and the screenshot to take there; empty: none.
    GrimhaldeBench::PathPoint LookAt;
    std::string Shot;
    // Degrees, set on the camera's local x angle. The heading is not stored: it is worked out from
    // LookAt once the player has arrived.
    float Pitch = 6.0f;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Walks the mansion and saves screenshots"};
    std::string out = ".";
    int width = 1280;
    int height = 720;
    bool hidden = false;
    app.add_option("--out", out, "Folder for the screenshots");
    app.add_option("--width", width);
    app.add_option("--height", height);
    app.add_flag("--hidden", hidden, "Do not show the window");
    // The macro returns from main by itself on --help or a bad option, before a window is opened.
    CLI11_PARSE(app, argc, argv);
    Engine::InitializeLogging("", false);

    Engine::WindowSettings settings;
    settings.Title = "Grimhalde";
    settings.Width = width;
    settings.Height = height;
    settings.Hidden = hidden;
    settings.Resizable = false;
    // Without the wait for the display the walk runs as fast as frames can be made; game time
    // comes from the fixed step in frame.
    settings.VSync = false;
    auto window = Engine::Window::Create(settings);
    if (!window) {
        spdlog::error("{}", window.Error);
        return 1;
    }
    auto renderer = Engine::CreateRenderer(*window.Value);
    const std::string data = (std::filesystem::temp_directory_path() / "grimhalde-walk").string();
    // Cleared before the world is built, so that progress saved by an earlier run cannot change
    // where this one starts.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Engine::Application::SetPersistentDataPath(data);
    // No network here: the ads give up at once and start-up goes on to the menu.
    ProjectGrimhalde::VendraAdsSDKData::SetInitializationStatus(
        ProjectGrimhalde::InitializationStatusType::Failed);

    GrimhaldeTest::PlayWorldOptions options;
    options.Renderer = renderer.get();
    options.Screen = window.Value->GetDrawableSize();
    // Declared after the window and the renderer, and so destroyed before them: the world keeps
    // using the renderer pointer handed over in the options.
    GrimhaldeTest::PlayWorld play(options);
    // The ghost kept away, so that the walk reaches every room it shows.
    play.assets.SetOverride("GrimhaldeConfig._minAppearanceTime", "1000");
    play.assets.SetOverride("GrimhaldeConfig._maxAppearanceTime", "1001");
    play.input->SetScreenSize(window.Value->GetDrawableSize(), window.Value->GetWindowSize());
    play.ui->LoadDefaultFont(*renderer, GRIMHALDE_ASSETS_DIR "/fonts/DejaVuSans.ttf");

    int shots = 0;
    // One frame of exactly 1/60 s of game time, however long it really takes, so that waits can be
    // counted in frames.
    const auto frame = [&] {
        window.Value->PollEvents();
        play.world.Step(1.0f / 60.0f);
        window.Value->Present();
    };
    const auto shoot = [&](const std::string& name) {
        const std::string path = out + "/" + name + ".png";
        if (const std::string error = renderer->SaveScreenshot(path); !error.empty()) {
            spdlog::error("screenshot {}: {}", path, error);
        } else {
            spdlog::info("saved {}", path);
            ++shots;
        }
    };
    // Game seconds, not real ones, cut down to whole frames: 0.5 gives 30 frames, 1.5 gives 90.
    const auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            frame();
        }
    };

    play.Load(0);
    // Waits at most 120 frames, two game seconds. Running out is not reported here; the search for
    // the play button below notices if the menu is absent.
    for (int i = 0; i < 120 && ProjectGrimhalde::ScenesSwitcher::Instance()->ActiveScene() !=
                                   ProjectGrimhalde::GameScene::MainMenu;
         ++i) {
        frame();
    }
    run(0.5f);
    shoot("walk_00_menu");

    // Press play as a finger would.
    Engine::GameObject* play_button = play.world.FindObjectByName("PlayButton");
    if (play_button == nullptr) {
        spdlog::error("no play button in the menu");
        return 1;
    }
    const glm::vec2 centre =
        play_button->GetComponent<Engine::LayoutFrame>()->ScreenRect().Centre();
    // The press and the release get a frame each, so the interface sees the finger down in one
    // step and up in the next, which is the first frame of the run below.
    play.input->InjectTouch(0, Engine::TouchPhase::Began, centre);
    frame();
    play.input->InjectTouch(0, Engine::TouchPhase::Ended, centre);
    run(1.5f);
    shoot("walk_00_entrance");
    // With the 1.5 s before the screenshot this makes 3.3 s, or 198 frames, a little more than the
    // entrance needs.
    run(1.8f);  // the entrance walk to the door lasts 3 s
    if (ProjectGrimhalde::ScenesSwitcher::Instance()->ActiveScene() !=
        ProjectGrimhalde::GameScene::Mansion) {
        spdlog::error("play did not open the mansion");
        return 1;
    }
    run(0.5f);

    // The driver heads straight for its point and does not look for a way round walls, so stops
    // without a picture mark the corners. From the hall at (0, 5) the empty room at (-9, 8) is
    // reached through (-9, 5), not diagonally.
    const std::vector<Stop> stops = {
        {{0.0f, 1.4f}, {0.0f, 9.0f}, "walk_01_front_door", 4.0f},
        {{0.0f, 5.0f}, {-8.0f, 5.0f}, "walk_02_hall_to_west_wing", 4.0f},
        {{-9.0f, 5.0f}, {}, ""},
        {{-9.0f, 8.0f}, {-11.9f, 9.0f}, "walk_03_empty_room", 6.0f},
        {{-9.0f, 5.0f}, {}, ""},
        {{-9.0f, 2.2f}, {-10.3f, -0.5f}, "walk_04_radio_room", 14.0f},
        {{-9.0f, 5.0f}, {}, ""},
        {{-3.0f, 5.0f}, {}, ""},
        {{0.0f, 5.0f}, {0.0f, 16.0f}, "walk_05_hall_to_north_corridor", 2.0f},
        {{6.2f, 5.0f}, {9.0f, 6.4f}, "walk_06_ghost_room_door", 2.0f},
        {{9.0f, 5.0f}, {}, ""},
        {{9.0f, 2.4f}, {11.6f, -0.3f}, "walk_07_dining_room", 12.0f},
        {{9.0f, 5.0f}, {}, ""},
        {{3.0f, 5.0f}, {}, ""},
        {{0.0f, 2.5f}, {0.0f, -2.0f}, "walk_08_back_at_the_front_door", 4.0f},
    };
    Engine::Transform* player = &play.world.FindObjectByName("Player")->GetTransform();
    Engine::Transform* camera = &play.world.FindObjectByName("Camera")->GetTransform();
    for (const Stop& stop : stops) {
        // A fresh driver with a single point that does not loop: BeforeFrame returns false and
        // releases the stick within 0.2 of the point.
        GrimhaldeBench::WalkDriver driver(play.world, *play.input, {stop.Point}, false);
        int frames = 0;
        // The limit is 900 frames, 15 game seconds, so a player held up by an obstacle cannot keep
        // the program here forever.
        while (driver.BeforeFrame() && frames < 60 * 15) {
            frame();
            ++frames;
        }
        const glm::vec3 at = player->Position();
        spdlog::info("reached ({:.2f}, {:.2f}) for ({:.2f}, {:.2f}) in {:.1f} s", at.x, at.z,
                     stop.Point.X, stop.Point.Z, frames / 60.0f);
        if (stop.Shot.empty()) {
            continue;
        }
        // Measured from where the player really stands, not from the stop's point. Yaw 0 faces +z
        // and 90 faces +x: at (0, 5) looking at (-8, 5), the offset (-8, 0) gives -90.
        const glm::vec2 to(stop.LookAt.X - at.x, stop.LookAt.Z - at.z);
        player->SetEulerAngles({0.0f, glm::degrees(std::atan2(to.x, to.y)), 0.0f});
        camera->SetLocalEulerAngles({stop.Pitch, 0.0f, 0.0f});
        run(0.6f);
        shoot(stop.Shot);
    }

    // The walls hold: four seconds pushing north-west into the hall's side.
    player->SetEulerAngles({0.0f, -45.0f, 0.0f});
    // No driver corrects the heading now, so the player keeps pushing towards -x and +z until the
    // override is cleared. The end position is only logged, not checked.
    play.input->SetJoystickOverride(0.0f, 1.0f);
    run(4.0f);
    play.input->ClearJoystickOverride();
    const glm::vec3 corner = player->Position();
    spdlog::info("pushed into the hall's north-west side: at ({:.2f}, {:.2f})", corner.x, corner.z);

    // Down the trapdoor: the cellar, from the foot of its stairs.
    play.Load(4);
    run(0.6f);
    shoot("walk_09_cellar");
    // Looked up again after the load, since the pointers above belong to the mansion's player and
    // camera.
    Engine::Transform* cellarPlayer = &play.world.FindObjectByName("Player")->GetTransform();
    Engine::Transform* cellarCamera = &play.world.FindObjectByName("Camera")->GetTransform();
    // 200 degrees faces mostly -z and a little -x.
    cellarPlayer->SetEulerAngles({0.0f, 200.0f, 0.0f});
    cellarCamera->SetLocalEulerAngles({-8.0f, 0.0f, 0.0f});
    run(0.3f);
    shoot("walk_10_cellar_stairs");
    std::printf("screenshots: %d\n", shots);
    return shots == 11 ? 0 : 1;
}
