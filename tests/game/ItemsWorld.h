#pragma once

// Small fixture scenes for the items, doors and puzzle tests: the game's own prefabs, clips and
// sounds, placed by a scene written in the test, with the start-up's progress record and its
// file in a temporary data folder. The scene holds a SaveLoadSystem (with its ScenesSwitcher),
// a GameEventsDispatcher and whatever the test adds.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/SavableData.h"
#include "game/flow/SaveLoadSystem.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

namespace GrimhaldeTest {

class ItemsWorld {
public:
    ItemsWorld()
        : _root(std::filesystem::path(_scratch.Path()) / "assets"),
          assets([this] {
              std::vector<std::filesystem::path> roots{_root};
              for (const auto& root : GameAssetRoots()) {
                  roots.push_back(root);
              }
              return roots;
          }()),
          loader(assets) {
        std::filesystem::create_directories(_root);
        std::filesystem::create_directories(DataFolder());
        ResetRun(DataFolder());
        RegisterAllGameTypes();
        input = &world.AddSystem<Engine::InputSystem>();
        input->SetScreenSize({1280, 720});
        ui = &world.AddSystem<Engine::UiSystem>(world, input);
        world.AddSystem<Engine::PhysicsSystem>();
        RegisterGameLoaders(assets, Engine::AudioSystem::SilentDevice());
        RegisterTextureLoader(assets, nullptr);
    }
    ~ItemsWorld() { world.Shutdown(); }

    /// Builds a scene of `objects` (a JSON list's items, without the brackets) after the
    /// start-up's services; the progress is loaded from the data folder and `prepare` may change
    /// it before any component starts. The first frame is stepped.
    template <class Prepare>
    Engine::Scene& Load(const std::string& objects, Prepare prepare) {
        const std::string text =
            R"({"name": "Fixture", "objects": [
                {"name": "Services", "components": [{"type": "ScenesSwitcher"},
                                                     {"type": "SaveLoadSystem"}]},
                {"name": "GameEventsDispatcher", "components": [{"type": "GameEventsDispatcher"}]})" +
            std::string(objects.empty() ? "" : ",\n") + objects + "]}";
        const std::filesystem::path file = _root / "scenes" / "Fixture.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::trunc) << text;
        std::vector<Engine::AssetProblem> problems;
        Engine::Scene& scene = loader.CreateScene(world, "scenes/Fixture.json", &problems);
        for (const auto& problem : problems) {
            ADD_FAILURE() << problem.ToString();
        }
        ProjectGrimhalde::SaveLoadSystem::Instance()->Load();
        prepare(Progress());
        Step();
        return scene;
    }
    Engine::Scene& Load(const std::string& objects) {
        return Load(objects, [](ProjectGrimhalde::SavableData&) {});
    }

    void Step(float seconds = 1.0f / 64.0f) { world.Step(seconds); }
    void Run(float seconds, float frame = 1.0f / 64.0f) {
        for (int i = 0; i < static_cast<int>(seconds / frame + 0.5f); ++i) {
            world.Step(frame);
        }
    }

    ProjectGrimhalde::SavableData& Progress() {
        return ProjectGrimhalde::SaveLoadSystem::Instance()->SavableData();
    }
    std::string DataFolder() const { return _scratch.File("data"); }
    /// The save file as it stands; null when there is none.
    nlohmann::json SaveFile() const {
        std::ifstream in(DataFolder() + "/save.json");
        if (!in) {
            return nullptr;
        }
        return nlohmann::json::parse(in, nullptr, false);
    }
    void RemoveSaveFile() const { std::filesystem::remove(DataFolder() + "/save.json"); }

    Engine::GameObject& Object(const std::string& name) const {
        Engine::GameObject* object = world.FindObjectByName(name);
        if (object == nullptr) {
            throw std::runtime_error("no active object named " + name);
        }
        return *object;
    }
    template <class T>
    T& Get(const std::string& name) const {
        T* component = Object(name).GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("'" + name + "' has no such component");
        }
        return *component;
    }

private:
    TemporaryFolder _scratch;
    std::filesystem::path _root;

public:
    Engine::AssetDatabase assets;
    Engine::SceneLoader loader;
    Engine::World world;
    Engine::InputSystem* input = nullptr;
    Engine::UiSystem* ui = nullptr;
};

}  // namespace GrimhaldeTest
