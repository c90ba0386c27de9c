#include "app/StateDump.h"

#include "engine/assets/SceneWriter.h"
#include "engine/core/World.h"
#include "engine/services/FileStorage.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"

namespace Grimhalde {

nlohmann::ordered_json BuildStateDump(Engine::World& world) {
    using namespace ProjectGrimhalde;
    nlohmann::ordered_json dump;
    const ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (switcher != nullptr) {
        dump["activeScene"] = Engine::EnumName(switcher->ActiveScene());
    } else if (const Engine::Scene* active = world.ActiveScene()) {
        dump["activeScene"] = Engine::EnumName(static_cast<GameScene>(active->BuildIndex()));
    } else {
        dump["activeScene"] = nullptr;
    }
    dump["timeScale"] = world.GetClock().timeScale;
    dump["adsStatus"] = Engine::EnumName(VendraAdsSDKData::InitializationStatus());
    SaveLoadSystem* saves = SaveLoadSystem::Instance();
    if (saves != nullptr && saves->HasRecord()) {
        dump["save"] =
            nlohmann::ordered_json::parse(JsonRecord<SavableData>::Write(saves->SavableData()));
    } else {
        dump["save"] = nullptr;
    }
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    std::vector<const Engine::Scene*> open{&world.SurvivorsScene()};
    for (const Engine::Scene* scene : world.OpenScenes()) {
        open.push_back(scene);
    }
    for (const Engine::Scene* scene : open) {
        scenes.push_back(nlohmann::ordered_json::parse(Engine::SceneWriter::Dump(*scene).dump()));
    }
    dump["scenes"] = std::move(scenes);
    return dump;
}

bool WriteStateDump(Engine::World& world, const std::string& file, std::string& error) {
    return Engine::FileStorage::WriteAllTextAtomically(file, BuildStateDump(world).dump(2) + "\n",
                                                       error);
}

}  // namespace Grimhalde
