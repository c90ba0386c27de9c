/*
 * Picks one back end at Awake, binary or JSON, and sends every save, load and deletion by id to it
 * through Backend(). Apart from that it keeps a static list of ISavable objects, which are told as
 * a group to save or delete their own data. The list does not depend on an instance, so objects
 * can register before the service awakes.
 */
#include "toolkit/SaveLoad/SaveLoadService.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/FieldCodecs.h"
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"
#include "toolkit/SaveLoad/JsonDataReadWrite.h"
#include "toolkit/SaveLoad/SaveIds.h"

namespace Quillmere::Toolwright::SaveLoad {

void SaveLoadService::Reflect(Engine::TypeBuilder<SaveLoadService>& type) {
    type.Field("_localSaveLoadConfig", &SaveLoadService::_localSaveLoadConfig);
}

void SaveLoadService::InitializeOnAwake() {
    std::string folderName = LocalSaveLoadConfig::DEFAULT_SAVES_FOLDER_NAME;
    SaveEncoding encoding = SaveEncoding::Binary;
    // Without a config asset the defaults stand: folder "Saves", binary files.
    if (_localSaveLoadConfig != nullptr) {
        folderName = _localSaveLoadConfig->SavesDataFolderName();
        encoding = _localSaveLoadConfig->Encoding();
    }
    // The folder name is a path component too: an authored name that would leave the
    // persistent-data folder falls back to the default.
    if (!IsSafeSaveId(folderName)) {
        spdlog::error("Недопустимое имя папки сохранений \"{}\". Используется папка \"{}\".",
                      PrintableSaveId(folderName), LocalSaveLoadConfig::DEFAULT_SAVES_FOLDER_NAME);
        folderName = LocalSaveLoadConfig::DEFAULT_SAVES_FOLDER_NAME;
    }
    if (encoding == SaveEncoding::Json) {
        _localReadWriteData = std::make_unique<JsonDataReadWrite>(folderName);
    } else {
        _localReadWriteData = std::make_unique<BinaryDataReadWrite>(folderName);
    }
}

// Callers test this result before they touch _localReadWriteData, so use before InitializeOnAwake
// ends in an error line and a false or empty result.
LocalDataReadWrite* SaveLoadService::Backend() const {
    if (_localReadWriteData == nullptr) {
        spdlog::error("Сервис сохранений не инициализирован.");
    }
    return _localReadWriteData.get();
}

bool SaveLoadService::CheckForSavedData() const {
    return Backend() != nullptr && _localReadWriteData->HasWrittenData();
}

bool SaveLoadService::DeleteSavedData(const std::string& id) {
    return Backend() != nullptr && _localReadWriteData->DeleteData(id);
}

void SaveLoadService::Register(ISavable& savable) {
    if (_registeredSavableObjects == nullptr) {
        _registeredSavableObjects = std::make_unique<std::vector<Registered>>();
    }
    // Engine objects are remembered by id as well, since the bare pointer cannot tell whether its
    // object still lives.
    const auto* object = dynamic_cast<const Engine::EngineObject*>(&savable);
    const Registered entry{&savable, object != nullptr ? object->Id() : Engine::ObjectId{}};
    // Both parts must match: a new object may occupy the address of a destroyed one, and it then
    // needs an entry of its own.
    const bool known = std::any_of(
        _registeredSavableObjects->begin(), _registeredSavableObjects->end(),
        [&](const Registered& r) { return r.savable == entry.savable && r.owner == entry.owner; });
    if (!known) {
        _registeredSavableObjects->push_back(entry);
    }
}

template <class Call>
void SaveLoadService::ForEachRegistered(Call&& call) {
    if (_registeredSavableObjects == nullptr) {
        return;
    }
    // By index, re-reading the size: a Save() may register further objects.
    for (size_t i = 0; i < _registeredSavableObjects->size(); ++i) {
        // A copy, because a registration during the call can reallocate the vector and leave a
        // reference dangling.
        const Registered entry = (*_registeredSavableObjects)[i];
        // Entries with a null owner skip this test, so such an object must outlive every later
        // pass over the list.
        if (!entry.owner.IsNull() && Engine::EngineObject::Resolve(entry.owner) == nullptr) {
            continue;
        }
        call(*entry.savable);
    }
}

void SaveLoadService::SaveRegisteredSavableObjects() {
    ForEachRegistered([](ISavable& savable) { savable.Save(); });
}

void SaveLoadService::DeleteRegisteredSavableObjectsData() {
    ForEachRegistered([](ISavable& savable) { savable.DeleteSaves(); });
}

}  // namespace Quillmere::Toolwright::SaveLoad
