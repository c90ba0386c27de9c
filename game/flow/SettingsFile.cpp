/*
 * Reads and writes small JSON settings files so that an unusable one costs the player the
 * defaults, not the file. ReadObject passes what it cannot use to KeepAside and returns nothing,
 * which leaves the defaults to its caller. Write makes the folder before the file and sends its
 * failures to both the log and the player's notices. The empty path PathOf gives without a data
 * folder makes both stop early.
 */
#include "game/flow/SettingsFile.h"

#include <filesystem>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/services/FileStorage.h"
#include "game/flow/SaveProblemNotices.h"

namespace ProjectGrimhalde::SettingsFile {

// Without the empty case the result would be "/Settings/...", a path at the file system's root.
std::string PathOf(std::string_view name) {
    const std::string& folder = Engine::Application::PersistentDataPath();
    return folder.empty() ? std::string() : folder + "/Settings/" + std::string(name);
}

void KeepAside(const std::string& path, std::string_view what, const std::string& why) {
    std::string error;
    const std::string kept = Engine::FileStorage::KeepBeside(path, ".damaged", error);
    if (kept.empty()) {
        spdlog::warn("{} file '{}' cannot be used ({}) nor kept aside ({}); using defaults", what,
                     path, why, error);
        return;
    }
    spdlog::warn("{} file '{}' cannot be used ({}); kept as '{}', using defaults", what, path, why,
                 kept);
}

std::optional<nlohmann::json> ReadObject(const std::string& path, std::size_t maxBytes,
                                         std::string_view what) {
    if (path.empty()) {
        return std::nullopt;
    }
    // Anything but a file at the temporary path (a folder, a FIFO) would fail every save; it is
    // moved aside like a damaged file.
    if (const std::string temporary = path + ".tmp"; Engine::FileStorage::IsNonFile(temporary)) {
        // No return here: only the temporary path was blocked, and the settings file itself may
        // still be good.
        KeepAside(temporary, what, "it is not a regular file");
    }
    Engine::FileStorage::ReadResult read = Engine::FileStorage::ReadAllText(path, maxBytes);
    // A missing file is normal on a first run, so it gets no warning.
    if (read.status == Engine::FileStorage::ReadResult::Status::Missing) {
        return std::nullopt;
    }
    if (read.status != Engine::FileStorage::ReadResult::Status::Ok) {
        KeepAside(path, what, read.message);
        return std::nullopt;
    }
    // `false` turns exceptions off; broken text gives a discarded value instead. Valid JSON such
    // as `[]` is refused too, as it is no object.
    nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        KeepAside(path, what, "not a JSON object");
        return std::nullopt;
    }
    return json;
}

bool Write(const std::string& path, const std::string& text, std::string_view what) {
    if (path.empty()) {
        return false;  // no data folder (a test or a tool): nothing to keep
    }
    std::string error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !Engine::FileStorage::CreateFolder(folder.string(), error)) {
        spdlog::error("{} cannot be saved: {}", what, error);
        // CreateFolder gives only a message, no errno, so the cause stays the general one.
        SaveProblemNotices::Report(SaveProblem::Failed);
        return false;
    }
    // If the write fails without setting this, CauseOf(0) falls to Failed.
    int errorNumber = 0;
    if (!Engine::FileStorage::WriteAllTextAtomically(path, text, error, &errorNumber)) {
        spdlog::error("{} cannot be saved: {}", what, error);
        SaveProblemNotices::Report(SaveProblemNotices::CauseOf(errorNumber));
        return false;
    }
    return true;
}

}  // namespace ProjectGrimhalde::SettingsFile
