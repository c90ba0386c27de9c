/*
 * Exposes the three private fields to the engine's reflection under their own names and picks the
 * saves folder name.
 */
#include "toolkit/SaveLoad/LocalSaveLoadConfig.h"

#include "engine/core/FieldCodecs.h"

namespace Quillmere::Toolwright::SaveLoad {

void LocalSaveLoadConfig::Reflect(Engine::TypeBuilder<LocalSaveLoadConfig>& type) {
    type.Field("_developmentSavesFolderName", &LocalSaveLoadConfig::_developmentSavesFolderName)
        .Field("_releaseSavesFolderName", &LocalSaveLoadConfig::_releaseSavesFolderName)
        .Field("_encoding", &LocalSaveLoadConfig::_encoding);
}

// Only emptiness is handled here; SaveLoadService checks later whether the name is fit for a
// folder.
std::string LocalSaveLoadConfig::SavesDataFolderName() const {
    return _releaseSavesFolderName.empty() ? DEFAULT_SAVES_FOLDER_NAME : _releaseSavesFolderName;
}

}  // namespace Quillmere::Toolwright::SaveLoad
