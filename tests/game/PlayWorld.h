#pragma once

// The game assembled the way the executable assembles it, for the scene tests, the mansion
// benchmark and the screenshot walk: every module's types, the asset database over the source
// and build assets with the animation and audio loaders, the frame systems and the scene list.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationAssetLoaders.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneList.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextureAsset.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/ghost/GhostTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/UITypes.h"
#include "toolkit/Events/ScriptableEvent.h"

namespace GrimhaldeTest {

inline const std::vector<std::string>& GameSceneFiles() {
    static const std::vector<std::string> files = {
        "scenes/Initialization.json", "scenes/MainMenu.json", "scenes/Mansion.json",
        "scenes/Death.json",          "scenes/Cellar.json",   "scenes/Final.json",
    };
    return files;
}

inline void RegisterAllGameTypes() {
    Engine::RegisterRenderTypes();
    Engine::RegisterUiTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterAudioTypes();
    Engine::RegisterAnimationTypes();
    ProjectGrimhalde::RegisterFlowTypes();
    ProjectGrimhalde::RegisterPlayerTypes();
    ProjectGrimhalde::RegisterInteractionTypes();
    ProjectGrimhalde::RegisterGhostTypes();
    ProjectGrimhalde::RegisterUITypes();
    Quillmere::Toolwright::Events::RegisterEventsTypes();
}

/// The source assets first, then the build's generated ones (sounds, fonts).
inline std::vector<std::filesystem::path> GameAssetRoots() {
    return {std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "assets", GRIMHALDE_ASSETS_DIR};
}

inline void RegisterGameLoaders(Engine::AssetDatabase& assets, Engine::AudioDevice& device) {
    Engine::RegisterAnimationLoaders(assets);
    assets.RegisterLoader(".mesh.json", [](Engine::AssetStream& file)
                                            -> Engine::Result<std::shared_ptr<Engine::Asset>> {
        return Engine::ReadMeshAsset(file, file.AssetPath());
    });
    for (std::string_view extension : Engine::AudioClipExtensions()) {
        assets.RegisterLoader(std::string(extension), Engine::MakeAudioClipLoader(device));
    }
}

/// Pictures (surfaces, paintings) go to `renderer` when it draws, else they are decoded on the CPU.
inline void RegisterTextureLoader(Engine::AssetDatabase& assets,
                                  Engine::IRenderer* renderer) {
    assets.RegisterLoader(".png", [renderer](Engine::AssetStream& file)
                                      -> Engine::Result<std::shared_ptr<Engine::Asset>> {
        return Engine::ReadTextureAsset(renderer, file, file.AssetPath());
    });
}

struct PlayWorldOptions {
    /// Draws the world when given (it must outlive the PlayWorld); headless otherwise.
    Engine::IRenderer* Renderer = nullptr;
    /// Opens the sound device with AudioSettings; otherwise sources play on the shared silent
    /// device. Tests that measure what is heard ask for a loopback device.
    bool Audio = false;
    Engine::AudioDeviceSettings AudioSettings;
    /// Routes touches to the widgets. Headless measurements of the simulation leave it out:
    /// the movement joystick then follows the input's script override and looking reads the
    /// touches directly, as it always does.
    bool Ui = true;
    glm::ivec2 Screen{1280, 720};
};

class PlayWorld {
public:
    explicit PlayWorld(const PlayWorldOptions& options = {}) : assets(GameAssetRoots()) {
        RegisterAllGameTypes();
        input = &world.AddSystem<Engine::InputSystem>();
        input->SetScreenSize(options.Screen);
        if (options.Ui) {
            ui = &world.AddSystem<Engine::UiSystem>(world, input);
        }
        world.AddSystem<Engine::ServicesFrameSystem>();
        physics = &world.AddSystem<Engine::PhysicsSystem>();
        Engine::AudioDevice* device = &Engine::AudioSystem::SilentDevice();
        if (options.Audio) {
            device = &world.AddSystem<Engine::AudioSystem>(options.AudioSettings).Device();
        }
        RegisterGameLoaders(assets, *device);
        RegisterTextureLoader(assets, options.Renderer);
        if (options.Renderer != nullptr) {
            render = &world.AddSystem<Engine::RenderSystem>(*options.Renderer);
            render->AddOverlay([this](Engine::IRenderer& renderer) {
                if (ui != nullptr) {
                    ui->Draw(renderer);
                }
            });
        }
        world.SetSceneList(Engine::MakeSceneList(assets, GameSceneFiles()));
    }
    ~PlayWorld() { world.Shutdown(); }

    /// Loads the scene of `buildIndex` and steps the frame that completes the load.
    void Load(int buildIndex, float frame = 1.0f / 60.0f) {
        world.LoadScene(buildIndex);
        world.Step(frame);
    }

    /// The object of that name, shown or hidden; nullptr when there is none.
    Engine::GameObject* FindAny(const std::string& name) {
        for (Engine::GameObject* object : world.AllObjects()) {
            if (object->Name() == name) {
                return object;
            }
        }
        return nullptr;
    }

    Engine::AssetDatabase assets;
    Engine::World world;
    Engine::InputSystem* input = nullptr;
    Engine::UiSystem* ui = nullptr;
    Engine::PhysicsSystem* physics = nullptr;
    Engine::RenderSystem* render = nullptr;
};

}  // namespace GrimhaldeTest
