/*
 * Adds the configuration asset and the save service to the engine's type registry, so both are
 * known by their reflected fields.
 */
#include "toolkit/SaveLoad/SaveLoadTypes.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/SaveLoad/LocalSaveLoadConfig.h"
#include "toolkit/SaveLoad/SaveLoadService.h"

namespace Quillmere::Toolwright::SaveLoad {

void RegisterSaveLoadTypes() {
    Engine::TypeRegistry::Register<LocalSaveLoadConfig>();
    Engine::TypeRegistry::Register<SaveLoadService>();
}

}  // namespace Quillmere::Toolwright::SaveLoad
