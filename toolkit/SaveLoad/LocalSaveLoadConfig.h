#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "toolkit/SaveLoad/SaveEncoding.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Configuration asset of the save service: the name of its saves folder under the
/// persistent-data folder, and the encoding of its files.
class LocalSaveLoadConfig : public Engine::Asset {
    ENGINE_OBJECT(LocalSaveLoadConfig, Engine::Asset)
public:
    static constexpr const char* DEFAULT_SAVES_FOLDER_NAME = "Saves";

    static void Reflect(Engine::TypeBuilder<LocalSaveLoadConfig>& type);

    /// The release folder name, or "Saves" when it is empty. The development name is not read.
    std::string SavesDataFolderName() const;
    /// Binary unless the asset says otherwise.
    SaveEncoding Encoding() const { return _encoding; }

    void SetReleaseSavesFolderName(std::string name) { _releaseSavesFolderName = std::move(name); }
    void SetEncoding(SaveEncoding encoding) { _encoding = encoding; }

private:
    std::string _developmentSavesFolderName = "Saves_Test";
    std::string _releaseSavesFolderName = "Saves";
    SaveEncoding _encoding = SaveEncoding::Binary;
};

}  // namespace Quillmere::Toolwright::SaveLoad
