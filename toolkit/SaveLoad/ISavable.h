#pragma once

namespace Quillmere::Toolwright::SaveLoad {

/// A component whose data the save service can save or delete together with the others'
/// (SaveLoadService::Register). The service never calls Load(): loading is the object's own
/// business, usually when it starts.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void DeleteSaves() = 0;
};

}  // namespace Quillmere::Toolwright::SaveLoad
