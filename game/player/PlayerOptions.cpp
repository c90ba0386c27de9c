/*
 * Reads and writes the options as one small JSON object. Load starts from the defaults and
 * replaces them key by key; a value of the wrong type rejects the whole file, while a brightness
 * out of range is only clamped. Save makes the folder, then writes the text atomically, and
 * reports a failure to the log and to the player's save notices. An empty path means there is no
 * data folder, and both accept it quietly.
 */
#include "game/player/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/services/FileStorage.h"
#include "game/flow/SaveProblemNotices.h"

namespace ProjectGrimhalde {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Moves an unusable file out of the way, so that the next save does not overwrite what the player
// had. An empty result from KeepBeside means the move failed; loading then still goes on with the
// defaults.
void KeepAside(const std::string& path, const std::string& why) {
    std::string error;
    const std::string kept = Engine::FileStorage::KeepBeside(path, ".damaged", error);
    if (kept.empty()) {
        spdlog::warn("options file '{}' cannot be used ({}) nor kept aside ({}); using defaults",
                     path, why, error);
        return;
    }
    spdlog::warn("options file '{}' cannot be used ({}); kept as '{}', using defaults", path, why,
                 kept);
}

}  // namespace

std::string PlayerOptions::FilePath() {
    const std::string& folder = Engine::Application::PersistentDataPath();
    return folder.empty() ? std::string() : folder + "/Settings/options.json";
}

PlayerOptions PlayerOptions::Load(const std::string& path) {
    PlayerOptions options;
    if (path.empty()) {
        return options;
    }
    // Anything but a file at the temporary path (a folder, a FIFO) would fail every save of
    // the options; it is moved aside like a damaged options file.
    if (const std::string temporary = path + ".tmp"; Engine::FileStorage::IsNonFile(temporary)) {
        // Loading continues after this, because the options file itself may still be good.
        KeepAside(temporary, "it is not a regular file");
    }
    Engine::FileStorage::ReadResult read = Engine::FileStorage::ReadAllText(path, kMaxFileBytes);
    // A missing file is the normal first run, so it gives the defaults without a warning.
    if (read.status == Engine::FileStorage::ReadResult::Status::Missing) {
        return options;
    }
    if (read.status != Engine::FileStorage::ReadResult::Status::Ok) {
        KeepAside(path, read.message);
        return options;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    const nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        KeepAside(path, "not a JSON object");
        return options;
    }
    // Keys it does not know are left alone, so a later game's options do not spoil these.
    if (const auto found = json.find("Brightness"); found != json.end()) {
        // The type is tested first because get would throw on a value that is not a number.
        if (!found->is_number() || !std::isfinite(found->get<double>())) {
            KeepAside(path, "Brightness is not a number");
            return options;
        }
        // A stored 3.0 becomes 2.2 and a stored 0.1 becomes 0.6.
        options.Brightness = std::clamp(found->get<float>(), PlayerOptions::MinBrightness,
                                        PlayerOptions::MaxBrightness);
    }
    if (const auto found = json.find("Fullscreen"); found != json.end()) {
        if (!found->is_boolean()) {
            KeepAside(path, "Fullscreen is not true or false");
            // Returns fresh defaults, since `options` may already hold the brightness from the
            // rejected file.
            return PlayerOptions{};
        }
        options.Fullscreen = found->get<bool>();
    }
    if (const auto found = json.find("MouseLook"); found != json.end()) {
        if (!found->is_boolean()) {
            KeepAside(path, "MouseLook is not true or false");
            return PlayerOptions{};
        }
        options.MouseLook = found->get<bool>();
    }
    return options;
}

bool PlayerOptions::Save(const std::string& path) const {
    if (path.empty()) {
        return false;  // no data folder (a test or a tool): nothing to keep
    }
    std::string error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty() && !Engine::FileStorage::CreateFolder(folder.string(), error)) {
        spdlog::error("options cannot be saved: {}", error);
        SaveProblemNotices::Report(SaveProblem::Failed);
        return false;
    }
    // Carries the system's error code out of the write, so that the notice can name the cause and
    // not just a general failure.
    int errorNumber = 0;
    if (!Engine::FileStorage::WriteAllTextAtomically(path, ToJson(), error, &errorNumber)) {
        spdlog::error("options cannot be saved: {}", error);
        SaveProblemNotices::Report(SaveProblemNotices::CauseOf(errorNumber));
        return false;
    }
    return true;
}

std::string PlayerOptions::ToJson() const {
    nlohmann::json json;
    // Three decimals are more than a slider can tell apart, and print as written (1.7, not
    // 1.7000000476837158).
    json["Brightness"] = std::round(static_cast<double>(Brightness) * 1000.0) / 1000.0;
    json["Fullscreen"] = Fullscreen;
    // An unset choice is left out of the file, so the next load finds it unset again and mouse
    // look keeps following the machine's devices.
    if (MouseLook) {
        json["MouseLook"] = *MouseLook;
    }
    return json.dump();
}

}  // namespace ProjectGrimhalde
