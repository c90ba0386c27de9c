#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/SaveLoad/ReadWriteData.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Records kept as files, one per id, in a folder under the engine's persistent-data folder:
/// <persistent data>/<data folder name>/<id><FileExtension>. The encoding is the concrete
/// class's. Ids are checked before use (IsSafeSaveId): an id that could leave the folder is
/// refused with an error line. Files are replaced atomically: a temporary file is written in
/// the same folder, flushed to the disk, then renamed over the old one, so a crash leaves either
/// the old record or the new one.
class LocalDataReadWrite : public ReadWriteData {
public:
    /// Files larger than this are refused unread, so a hostile file cannot exhaust memory.
    static constexpr size_t MaxFileBytes = 64u * 1024u * 1024u;

    /// True when the data folder exists and holds at least one file, of any name.
    bool HasWrittenData() const override;
    /// True when the id's file existed and was deleted; false with an error line otherwise.
    bool DeleteData(const std::string& id) override;

    /// The folder holding the files, fixed at construction.
    const std::string& DataFolderPath() const { return DataFolderDirectoryPath; }
    /// The file that holds the record of `id` (whether or not `id` is acceptable).
    std::string FilePathOf(const std::string& id) const { return GetFullFilePath(id); }

protected:
    /// Fixes the data folder under the persistent-data folder and creates it if it is missing.
    explicit LocalDataReadWrite(const std::string& dataFolderName, std::string fileExtension);

    /// DataFolderDirectoryPath + "/" + fileName + FileExtension.
    std::string GetFullFilePath(const std::string& fileName) const;

    /// False, after an error line, when `id` could name a file outside the data folder.
    bool CheckId(const std::string& id) const;
    /// Replaces the file at `path` with `bytes` atomically; false (logged) on failure.
    bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes) const;
    /// The whole file at `path`, or nullopt with `error` set (missing files are checked first
    /// by the caller). Files over MaxFileBytes are refused.
    std::optional<std::vector<std::byte>> ReadWholeFile(const std::string& path,
                                                        std::string& error) const;
    /// The bytes of the save file of `id` (its path in `path`), or nullopt once a bad id, a
    /// missing file or an unreadable one has been logged.
    std::optional<std::vector<std::byte>> ReadSaveFile(const std::string& id,
                                                       std::string& path) const;
    /// Logs that the existing file at `path` could not be read, and why.
    static void ReportUnreadableFile(const std::string& path, const std::string& reason);
    /// Logs that no file lies at `path` (a warning; reading then yields the empty value).
    static void ReportMissingFile(const std::string& path);

    std::string FileExtension;
    const std::string DataFolderDirectoryPath;
};

}  // namespace Quillmere::Toolwright::SaveLoad
