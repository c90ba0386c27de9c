/*
 * Carries a record's JSON text to and from disk for the header's Write and Read templates, and
 * moves aside what cannot be used. A read that meets an oversized or unreadable file hands it to
 * KeepAside, as the template does with text that will not parse. A path KeepAside could not clear
 * goes into _leftInPlace, which IsProtected consults before a write or a delete goes ahead. That
 * list belongs to the object, so this protection holds only for calls made through the same
 * instance.
 */
#include "game/flow/JsonDataService.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <spdlog/spdlog.h>

#include "engine/services/FileStorage.h"
#include "game/flow/SaveProblemNotices.h"

namespace {

// The stamp is in UTC and takes 16 characters plus the terminator, which fits the 32-byte buffer.
std::string DamagedSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return JsonDataService::DamagedMark + std::string(stamp);
}

// Keeps what follows the last slash, so "a/b.json" gives "b.json". IsProtected therefore ignores a
// mark that appears only in a folder's name.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool JsonDataService::WriteText(const std::string& text, const std::string& path) const {
    // Has to come before the write, which replaces the file whole and would take the damaged save
    // with it.
    if (IsProtected(path)) {
        spdlog::error(
            "saving skipped: '{}' holds a damaged save that could not be kept aside, and it is "
            "not written over; the game goes on with the progress in memory",
            path);
        ProjectGrimhalde::SaveProblemNotices::Report(ProjectGrimhalde::SaveProblem::Failed);
        return false;
    }
    std::string error;
    int errorNumber = 0;
    if (!Engine::FileStorage::WriteAllTextAtomically(path, text, error, &errorNumber)) {
        spdlog::error("saving failed, the game goes on with the progress in memory: {}", error);
        ProjectGrimhalde::SaveProblemNotices::Report(
            ProjectGrimhalde::SaveProblemNotices::CauseOf(errorNumber));
        return false;
    }
    return true;
}

bool JsonDataService::ReadText(const std::string& path, std::string& text) const {
    Engine::FileStorage::ReadResult result = Engine::FileStorage::ReadAllText(path, MaxFileBytes);
    switch (result.status) {
        case Engine::FileStorage::ReadResult::Status::Ok:
            text = std::move(result.text);
            return true;
        // No file is an ordinary case, so nothing is logged or moved.
        case Engine::FileStorage::ReadResult::Status::Missing:
            return false;
        case Engine::FileStorage::ReadResult::Status::TooLarge:
        case Engine::FileStorage::ReadResult::Status::Unreadable:
            KeepAside(path, result.message);
            return false;
    }
    return false;
}

void JsonDataService::KeepAside(const std::string& path, const std::string& why) const {
    const std::string suffix = DamagedSuffix();
    std::string error;
    // An empty result means the move failed; the second attempt, beside the file, gets the same
    // suffix.
    std::string kept = Engine::FileStorage::KeepAside(path, DamagedFolder, suffix, error);
    if (kept.empty()) {
        spdlog::warn("'{}' cannot be used ({}) nor moved into '{}' ({}); keeping it beside itself",
                     path, why, DamagedFolder, error);
        kept = Engine::FileStorage::KeepBeside(path, suffix, error);
    }
    if (kept.empty()) {
        _leftInPlace.push_back(path);
        spdlog::error(
            "'{}' cannot be used ({}) nor kept aside ({}); it stays as it is, nothing is saved "
            "in this run, and the game starts from the defaults",
            path, why, error);
        return;
    }
    spdlog::warn(
        "'{}' cannot be used ({}); it is kept as '{}' and the game starts from the "
        "defaults",
        path, why, kept);
}

bool JsonDataService::IsProtected(const std::string& path) const {
    // Paths are compared as plain text, so callers have to spell a path the same way each time.
    if (std::find(_leftInPlace.begin(), _leftInPlace.end(), path) != _leftInPlace.end()) {
        return true;
    }
    return FileName(path).find(DamagedMark) != std::string::npos;
}

void JsonDataService::Delete(const std::string& path) const {
    if (IsProtected(path)) {
        spdlog::warn("'{}' is a damaged save kept for the player; it is not deleted", path);
        return;
    }
    std::string error;
    if (!Engine::FileStorage::Delete(path, error)) {
        spdlog::error("{}", error);
    }
}
