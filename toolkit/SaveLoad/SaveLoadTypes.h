#pragma once

namespace Quillmere::Toolwright::SaveLoad {

/// Registers the module's scene and asset classes (SaveLoadService, LocalSaveLoadConfig).
void RegisterSaveLoadTypes();

}  // namespace Quillmere::Toolwright::SaveLoad
