#include "game/flow/SaveLoadSystem.h"

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/FieldCodecs.h"
#include "engine/services/FileStorage.h"
#include "game/flow/SaveProblemNotices.h"
#include "game/flow/ScenesSwitcher.h"

namespace ProjectGrimhalde {

void SaveLoadSystem::Reflect(Engine::TypeBuilder<SaveLoadSystem>& type) {
    type.Field("_scenesSwitcher", &SaveLoadSystem::_scenesSwitcher)
        .Method("Save", &SaveLoadSystem::Save)
        .Method("Load", &SaveLoadSystem::Load)
        .Method("DeleteData", &SaveLoadSystem::DeleteData);
}

void SaveLoadSystem::Awake() {
    ScenesSwitcher* switcher = _scenesSwitcher.Get();
    if (switcher == nullptr) {
        // Not set in the scene: the switcher on the same persistent holder is the one meant.
        switcher =
            GetTransform().Root().GetGameObject().GetComponentInChildren<ScenesSwitcher>(true);
        // The singleton is the last resort: it is fetched only when the holder has no switcher,
        // and only then is the warning logged.
        if (switcher == nullptr && (switcher = ScenesSwitcher::Instance()) != nullptr) {
            spdlog::warn("SaveLoadSystem on '{}' has no scenes switcher set; using the one on '{}'",
                         Name(), switcher->Name());
        }
        _scenesSwitcher = switcher;
    }
    if (switcher != nullptr) {
        // Never unsubscribed: both live for the whole run.
        switcher->SceneLoaded.Subscribe(this, &SaveLoadSystem::HandleSceneLoadingEvent);
    } else {
        spdlog::error(
            "SaveLoadSystem on '{}' finds no ScenesSwitcher; scene changes will not "
            "reach the progress",
            Name());
    }
    MonoSingleton<SaveLoadSystem>::Awake();
}

ProjectGrimhalde::SavableData& SaveLoadSystem::SavableData() {
    if (!_savableData) {
        spdlog::warn("the progress was read before it was loaded; starting from the defaults");
        // This also ends the not-loaded state: HasRecord() turns true, scene reports are recorded
        // and Save() will write.
        _savableData.emplace();
    }
    return *_savableData;
}

std::string SaveLoadSystem::SavePath() const {
    // An empty folder would give "/save.json", which is why Save() checks the folder before using
    // this path.
    return Engine::Application::PersistentDataPath() + "/save.json";
}

std::vector<std::string> SaveLoadSystem::OwnFolderEntries() {
    return {"save.json",
            "save.json.tmp",
            std::string("save.json") + JsonDataService::DamagedMark + "*",
            std::string(JsonDataService::DamagedFolder) + "/",
            "Settings/",
            "Screenshots/",
            "Logs/"};
}

void SaveLoadSystem::Save() {
    if (!_savableData) {
        spdlog::info("no progress loaded yet; nothing to save");
        return;
    }
    if (Engine::Application::PersistentDataPath().empty()) {
        spdlog::error("saving failed: there is no persistent-data folder");
        SaveProblemNotices::Report(SaveProblem::FolderReadOnly);
        return;
    }
    _jsonDataService.Write(*_savableData, SavePath());
}

void SaveLoadSystem::Load() {
    if (Engine::Application::PersistentDataPath().empty()) {
        // No folder to read from (it could not be made): the defaults, and saves will say so.
        _savableData.emplace();
        return;
    }
    // A save cut short (the power gone, the process killed) can leave its temporary file.
    // Anything else there (a folder, a FIFO) would make every save fail: it is kept aside like
    // a damaged save.
    const std::string stale = SavePath() + ".tmp";
    if (Engine::FileStorage::IsNonFile(stale)) {
        _jsonDataService.KeepAside(stale, "it is not a regular file");
    } else if (Engine::FileStorage::Exists(stale)) {
        std::string error;
        if (Engine::FileStorage::Delete(stale, error)) {
            spdlog::info("removed '{}', left by a save that did not finish", stale);
        } else {
            spdlog::warn("{}", error);
        }
    }
    _savableData = _jsonDataService.Read<ProjectGrimhalde::SavableData>(SavePath());
    if (!_savableData) {
        _savableData.emplace();
    }
}

void SaveLoadSystem::DeleteData() {
    _savableData.emplace();
    // Delete() has no co_await, so once it runs it goes through the whole folder without pausing.
    StartRoutine(Delete());
}

Engine::Routine SaveLoadSystem::Delete() {
    const std::string& folder = Engine::Application::PersistentDataPath();
    if (folder.empty()) {
        spdlog::error("deleting progress: there is no persistent-data folder");
        co_return;
    }
    // Only the progress itself: the folder can hold files that are not the game's (a folder
    // given with --data-dir, or one the player put there), and they are not ours to delete.
    for (const std::string& file : {SavePath(), SavePath() + ".tmp"}) {
        if (_jsonDataService.IsProtected(file) || !Engine::FileStorage::Exists(file)) {
            continue;  // a damaged save left in place outlives the progress
        }
        std::string error;
        if (!Engine::FileStorage::Delete(file, error)) {
            spdlog::error("deleting progress: {}", error);
        }
    }
    co_return;
}

void SaveLoadSystem::HandleSceneLoadingEvent(GameScene currentScene) {
    if (!_savableData) {
        return;  // the start-up scene's own load comes before Load()
    }
    // Only the record in memory changes; the file follows at the next Save(). Other scenes, Death
    // among them, leave CurrentPlayerScene as it was, and returning to the mansion does not clear
    // IsCellarVisited.
    switch (currentScene) {
        case GameScene::Cellar:
            _savableData->IsCellarVisited = true;
            _savableData->CurrentPlayerScene = "Cellar";
            break;
        case GameScene::Mansion:
            _savableData->CurrentPlayerScene = "Mansion";
            break;
        default:
            break;
    }
}

void SaveLoadSystem::OnApplicationQuit() {
    // Saving has to come first: after DeleteData() the record holds defaults, and Save() would
    // write those to save.json.
    Save();
    const ScenesSwitcher* switcher = ScenesSwitcher::Instance();
    if (switcher != nullptr && switcher->ActiveScene() == GameScene::Death) {
        DeleteData();
    }
}

}  // namespace ProjectGrimhalde
