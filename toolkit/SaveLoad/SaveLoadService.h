#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineObject.h"
#include "toolkit/SaveLoad/ISavable.h"
#include "toolkit/SaveLoad/LocalDataReadWrite.h"
#include "toolkit/SaveLoad/LocalSaveLoadConfig.h"
#include "toolkit/Singleton/MonoSingleton.h"

namespace Quillmere::Toolwright::SaveLoad {

/// The toolkit's save service: records of any type, one file per id, in the saves folder under
/// the persistent-data folder (<persistent data>/<folder>/<id>.save). A toolkit singleton: the
/// first instance registers itself, survives scene loads and opens its back end; later ones
/// destroy their own object. Reach it through `SaveLoadService::Instance()`.
///
///     SaveLoadService::Instance()->SaveData("level1", stats);
///     LevelStats stats = SaveLoadService::Instance()->LoadData<LevelStats>("level1");
///
/// Ids must be plain file names (see IsSafeSaveId); others are refused with an error line.
/// Nothing here throws; failures are logged and read as false or the empty value. Main thread.
class SaveLoadService final : public Singleton::MonoSingleton<SaveLoadService> {
    ENGINE_OBJECT(SaveLoadService, Singleton::MonoSingleton<SaveLoadService>)
public:
    static void Reflect(Engine::TypeBuilder<SaveLoadService>& type);

    /// True when any file lies in the saves folder.
    bool CheckForSavedData() const;
    /// Stores `data` under `id`; false (logged) when it could not.
    template <class T>
    bool SaveData(const std::string& id, const T& data) {
        return Backend() != nullptr && _localReadWriteData->WriteData(id, data);
    }
    /// The record of `id`, or `T{}` (logged) when there is none or it cannot be read.
    template <class T>
    T LoadData(const std::string& id) {
        return Backend() != nullptr ? _localReadWriteData->ReadData<T>(id) : T{};
    }
    /// True when the record of `id` existed and was deleted; false with an error line else.
    bool DeleteSavedData(const std::string& id);

    /// Adds `savable` to the list shared by every instance, unless it is there already. The
    /// list lasts for the whole run; a registered component that is destroyed is skipped.
    static void Register(ISavable& savable);
    /// Save() on every registered object, in registration order.
    void SaveRegisteredSavableObjects();
    /// DeleteSaves() on every registered object, in registration order.
    void DeleteRegisteredSavableObjectsData();

    /// The configuration read when this instance initializes; set it before the component's
    /// Awake (inside a construction batch), as a scene's authored field would be.
    void SetConfig(std::shared_ptr<LocalSaveLoadConfig> config) {
        _localSaveLoadConfig = std::move(config);
    }
    /// The back end, once InitializeOnAwake has run; nullptr before.
    const LocalDataReadWrite* ReadWriteBackend() const { return _localReadWriteData.get(); }

protected:
    void InitializeOnAwake() override;

private:
    struct Registered {
        ISavable* savable;
        Engine::ObjectId owner;  // null for objects that are not engine objects
    };
    template <class Call>
    static void ForEachRegistered(Call&& call);
    LocalDataReadWrite* Backend() const;

    std::shared_ptr<LocalSaveLoadConfig> _localSaveLoadConfig;
    std::unique_ptr<LocalDataReadWrite> _localReadWriteData;
    inline static std::unique_ptr<std::vector<Registered>> _registeredSavableObjects;
};

}  // namespace Quillmere::Toolwright::SaveLoad
