#pragma once

#include <string>

namespace Engine {

/// The per-user, per-application folder that holds the game's own files (the save file) and
/// nothing else: deleting progress deletes every file directly inside it, so logs and other
/// files must live elsewhere or in a sub-folder.
class PersistentDataFolder {
public:
    /// The platform's preference folder for organisation "Quillmere", application "Grimhalde"
    /// (created when missing), without a trailing slash; empty (logged) when the platform has
    /// none. Needs no window or video initialisation.
    static std::string DefaultPath();

    /// Creates `path` (and its parents) when missing and makes it the application's
    /// persistent-data path. False, with `error` filled, when it cannot be created or is not a
    /// folder.
    static bool Use(const std::string& path, std::string& error);
};

}  // namespace Engine
