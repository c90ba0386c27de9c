#pragma once

// The game's real prefabs in a small world of their own, for the radio and toy bear tests: the
// game's types and assets, a progress record in a throw-away data folder, a game-event
// dispatcher whose publications are counted, and a stand-in player with a character controller.

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

namespace GrimhaldeTest {

class ScareWorld {
public:
    /// Where the stand-in player waits between walks: well away from every volume.
    static constexpr glm::vec3 Away{0.0f, 1.0f, 30.0f};

    explicit ScareWorld(const PlayWorldOptions& options = {}) : play(options), loader(play.assets) {
        Engine::Application::SetPersistentDataPath(folder.Path());
        play.world.CreateScene("Scares");
        Engine::GameObject& services = play.world.CreateObject("Services");
        services.AddComponent<ProjectGrimhalde::ScenesSwitcher>();
        saves = &services.AddComponent<ProjectGrimhalde::SaveLoadSystem>();
        saves->Load();
        dispatcher = &play.world.CreateObject("GameEventsDispatcher")
                          .AddComponent<ProjectGrimhalde::GameEventsDispatcher>();
        dispatcher->OnEventPublished.SubscribeCallable(
            this, [this](ProjectGrimhalde::GameEvent gameEvent) { ++published[gameEvent]; });
        Engine::GameObject& floor = play.world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        player = &play.world.CreateObject("Player");
        player->SetTag("Player");
        player->GetTransform().SetPosition(Away);
        player->AddComponent<Engine::CharacterController>();
    }

    /// One instance of the prefab at `position`, rotated `yaw` degrees.
    Engine::GameObject& Spawn(const std::string& prefab, glm::vec3 position, float yaw = 0.0f) {
        Engine::GameObject* object = loader.InstantiatePrefab(play.world, prefab);
        if (object == nullptr) {
            throw std::runtime_error(prefab + " could not be built");
        }
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        return *object;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            play.world.Step(1.0f / 60.0f);
        }
    }
    void Run(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    /// Sets the player down at `position` (as the scripts' teleport does) and lets the physics
    /// see him there.
    void PutPlayer(glm::vec3 position) {
        player->GetTransform().SetPosition(position);
        Step(3);
    }
    /// Walks the player out of the way and back in at `inside`.
    void WalkIn(glm::vec3 inside) {
        PutPlayer(Away);
        PutPlayer(inside);
    }

    int Published(ProjectGrimhalde::GameEvent gameEvent) const {
        const auto found = published.find(gameEvent);
        return found == published.end() ? 0 : found->second;
    }

    /// The save file, or null when none was written.
    nlohmann::json SaveFile() const {
        std::ifstream in(folder.File("save.json"));
        if (!in) {
            return nullptr;
        }
        return nlohmann::json::parse(in);
    }

    TemporaryFolder folder;
    PlayWorld play;
    Engine::SceneLoader loader;
    ProjectGrimhalde::SaveLoadSystem* saves = nullptr;
    ProjectGrimhalde::GameEventsDispatcher* dispatcher = nullptr;
    Engine::GameObject* player = nullptr;
    std::map<ProjectGrimhalde::GameEvent, int> published;
};

}  // namespace GrimhaldeTest
