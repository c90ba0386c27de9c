#include "game/flow/JsonDataService.h"

#include <chrono>
#include <ctime>

#include <spdlog/spdlog.h>

#include "engine/services/FileStorage.h"

namespace {

std::string DamagedSuffix() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(".damaged-") + stamp;
}

}  // namespace

bool JsonDataService::WriteText(const std::string& text, const std::string& path) const {
    std::string error;
    if (!Engine::FileStorage::WriteAllTextAtomically(path, text, error)) {
        spdlog::error("saving failed, the game goes on with the progress in memory: {}", error);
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
    std::string error;
    const std::string kept =
        Engine::FileStorage::KeepAside(path, DamagedFolder, DamagedSuffix(), error);
    if (kept.empty()) {
        spdlog::warn("'{}' cannot be used ({}) nor moved aside ({}); starting from the defaults",
                     path, why, error);
        return;
    }
    spdlog::warn(
        "'{}' cannot be used ({}); it is kept as '{}' and the game starts from the "
        "defaults",
        path, why, kept);
}

void JsonDataService::Delete(const std::string& path) const {
    std::string error;
    if (!Engine::FileStorage::Delete(path, error)) {
        spdlog::error("{}", error);
    }
}
