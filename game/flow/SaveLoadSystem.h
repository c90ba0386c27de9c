#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/flow/GameScene.h"
#include "game/flow/JsonDataService.h"
#include "game/flow/MonoSingleton.h"
#include "game/flow/SavableData.h"

namespace ProjectGrimhalde {

class ScenesSwitcher;

/// Owns the one progress record and its file, save.json in the persistent-data folder. Other
/// components change the record in place and call Save() right after a change that must
/// survive. Lives for the whole run on or under UndestroyableParent.
///
/// The file is replaced atomically, so a crash during a save leaves the previous one; a damaged
/// file is kept aside and the defaults are used (one that can be kept nowhere is left in place
/// and nothing is saved in that run); a failed write is logged and the game goes on with the
/// record in memory.
class SaveLoadSystem : public MonoSingleton<SaveLoadSystem> {
    ENGINE_OBJECT(SaveLoadSystem, MonoSingleton<SaveLoadSystem>)
public:
    static void Reflect(Engine::TypeBuilder<SaveLoadSystem>& type);

    /// The current record, changed in place by callers. Present once Load() has run; read
    /// before that, it is created with the defaults (and a warning).
    ProjectGrimhalde::SavableData& SavableData();
    bool HasRecord() const { return _savableData.has_value(); }

    /// Writes the record to the save file, replacing it whole. Synchronous. Without a record
    /// (Load never ran) there is nothing to write.
    void Save();
    /// Reads the save file into a new record; defaults when there is none or it is damaged.
    void Load();
    /// New default record at once, and the save file and its temporary file deleted; every
    /// other file of the folder (damaged saves kept for the player, the options, files that
    /// are not the game's) stays.
    void DeleteData();

    /// The folder path followed by "/save.json".
    std::string SavePath() const;

    /// What the game itself puts directly in its data folder: the save, its temporary file,
    /// damaged saves kept beside it, the options, screenshot and log folders ('*' ends a name
    /// pattern, '/' marks a folder).
    static std::vector<std::string> OwnFolderEntries();

protected:
    void Awake() override;
    void OnApplicationQuit() override;

private:
    void HandleSceneLoadingEvent(GameScene currentScene);
    Engine::Routine Delete();

    Engine::Handle<ScenesSwitcher> _scenesSwitcher;
    std::optional<ProjectGrimhalde::SavableData> _savableData;
    JsonDataService _jsonDataService;
};

}  // namespace ProjectGrimhalde
