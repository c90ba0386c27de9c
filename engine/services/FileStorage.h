#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Engine {

/// Small, synchronous file operations for the game's own files. Nothing here throws; every
/// failure comes back as a result with a message naming the file and the cause.
class FileStorage {
public:
    struct ReadResult {
        enum class Status { Ok, Missing, TooLarge, Unreadable };
        Status status = Status::Missing;
        std::string text;     // the whole file when Ok
        std::string message;  // why it is not Ok
    };

    static bool Exists(const std::string& path);
    /// Reads the whole file; refuses (TooLarge, nothing read) a file above `maxBytes`.
    static ReadResult ReadAllText(const std::string& path, size_t maxBytes);
    /// Replaces `path` whole or not at all: the text goes to a temporary file in the same
    /// folder, is flushed to the disk, and is renamed over the old file, so a crash or a power
    /// loss at any moment leaves either the old or the new file. False, with `error`, on failure
    /// (the old file is then untouched), and the failing call's errno in `errorNumber` when
    /// given. Whatever is at the temporary path (a FIFO, a folder, a link) never blocks the
    /// call nor receives the text: anything but a regular file there fails the write.
    static bool WriteAllTextAtomically(const std::string& path, const std::string& text,
                                       std::string& error, int* errorNumber = nullptr);
    /// True when something that is not a regular file (a folder, a FIFO, a link) is at `path`.
    static bool IsNonFile(const std::string& path);
    /// Deletes the file if there is one; true when no file is left.
    static bool Delete(const std::string& path, std::string& error);
    /// Regular files directly inside `folder` (sub-folders are not entered), sorted.
    static std::vector<std::string> ListFiles(const std::string& folder);
    static bool CreateFolder(const std::string& path, std::string& error);
    /// Moves `path` into `folder/subfolder` under its own name plus `suffix` (and a counter when
    /// that name is taken), never overwriting anything. The new path, or empty with `error`
    /// (also when the sub-folder is a symbolic link, which is never followed).
    static std::string KeepAside(const std::string& path, const std::string& subfolder,
                                 const std::string& suffix, std::string& error);
    /// As KeepAside, but to `path` + `suffix` in the file's own folder.
    static std::string KeepBeside(const std::string& path, const std::string& suffix,
                                  std::string& error);
};

}  // namespace Engine
