#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

/// The per-user, per-application folder that holds the game's own files (the save file) and
/// nothing else. Deleting progress deletes only the save and its temporary file; logs and other
/// files of the game live in sub-folders.
class PersistentDataFolder {
public:
    /// The platform's preference folder for organisation "Quillmere", application "Grimhalde"
    /// (created when missing), without a trailing slash; empty (logged) when the platform has
    /// none. Needs no window or video initialisation.
    static std::string DefaultPath();

    /// Creates `path` (and its parents) when missing and makes it the application's
    /// persistent-data path. Fails when it cannot be created or is not a folder.
    static Result<void> Use(const std::string& path);

    /// Like Use, for a folder the player names (the game writes and moves files there, so it
    /// must not be someone else's). Accepted when it is missing, empty, already marked as the
    /// game's (MarkerPath), or holds nothing but the game's own entries: `ownEntries` are
    /// names directly inside the folder, a trailing '*' matching any ending and a trailing '/'
    /// a folder. An accepted folder gets the marker; a refused one is left untouched and the
    /// failure names the folder and the first entry that is not the game's.
    static Result<void> UseGiven(const std::string& path,
                                 const std::vector<std::string>& ownEntries);

    /// The marker inside a sub-folder of the game's own, which deleting progress (files directly
    /// in the folder) leaves alone.
    static constexpr const char* MarkerFolder = "Settings";
    static constexpr const char* MarkerFile = "Settings/grimhalde-data-folder";
};

}  // namespace Engine
