#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// How a record type becomes JSON text and back; specialised next to each record type:
///     static std::string Write(const T& data);                      // compact, one line
///     static bool Read(const std::string& text, T& data, std::string& error);
template <class T>
struct JsonRecord;

/// The small file service under the save system: whole records as compact JSON files.
/// Nothing here throws; failures are logged and reported through the results.
class JsonDataService {
public:
    /// Files above this size are refused on reading (a save file is well under a kilobyte).
    static constexpr size_t MaxFileBytes = 64 * 1024;
    /// Where damaged files are kept, a sub-folder next to them (deleting progress clears only
    /// the files directly in the data folder, so these survive it).
    static constexpr const char* DamagedFolder = "Damaged";

    /// Serializes `data` and replaces the file at `path` whole, atomically. On failure the old
    /// file is untouched, an error is logged, and false comes back. A path whose damaged file
    /// could not be kept aside is never written (logged each time).
    template <class T>
    bool Write(const T& data, const std::string& path) const {
        return WriteText(JsonRecord<T>::Write(data), path);
    }

    /// The record in the file at `path`; nothing when there is no file. A file that exists but
    /// cannot be read, is too large or does not parse is kept aside (moved into the Damaged
    /// sub-folder with a suffix, or else beside itself as "<name>.damaged-<UTC>"; never deleted
    /// or overwritten), a warning is logged, and nothing comes back, so the caller starts from
    /// defaults. When it can be kept nowhere, it stays where it is and this service neither
    /// writes nor deletes that path from then on.
    template <class T>
    std::optional<T> Read(const std::string& path) const {
        std::string text;
        if (!ReadText(path, text)) {
            return std::nullopt;
        }
        T data{};
        std::string error;
        if (!JsonRecord<T>::Read(text, data, error)) {
            KeepAside(path, error);
            return std::nullopt;
        }
        return data;
    }

    /// Deletes the file at `path` if there is one (unless it is a damaged file left in place).
    void Delete(const std::string& path) const;

    /// True for the path of a damaged file that could not be kept aside, and for the files
    /// kept aside beside their original ("<name>.damaged-..."): nothing may write or delete them.
    bool IsProtected(const std::string& path) const;

    /// The start of the name a damaged file is kept under, after its own name.
    static constexpr const char* DamagedMark = ".damaged-";

    /// Moves the damaged entry at `path` out of the way as Read does (into the Damaged
    /// sub-folder, or else beside itself), logging `why`; one that can be kept nowhere stays
    /// and its path is never written nor deleted from then on.
    void KeepAside(const std::string& path, const std::string& why) const;

private:
    /// A failed write is logged and announced on the HUD (SaveProblemNotices).
    bool WriteText(const std::string& text, const std::string& path) const;
    /// False when there is nothing to parse (no file, or a damaged one already kept aside).
    bool ReadText(const std::string& path, std::string& text) const;

    // Damaged files left where they were, for this run.
    mutable std::vector<std::string> _leftInPlace;
};
