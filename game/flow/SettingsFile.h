#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ProjectGrimhalde {

/// The player's own settings files (the options, the keys) in the data folder's `Settings`
/// folder: each one compact JSON object, written whole and atomically. A file that cannot be
/// used is kept aside beside itself (`<name>.damaged`) with a warning naming it and the fault,
/// and never overwritten before that; its owner then uses its defaults.
namespace SettingsFile {

/// `Settings/<name>` under the data folder; empty while there is no data folder.
std::string PathOf(std::string_view name);
/// The object in `path`; nothing when there is no file, or when it cannot be read or holds no
/// object (then it is kept aside). `what` names the file in the log ("options").
std::optional<nlohmann::json> ReadObject(const std::string& path, std::size_t maxBytes,
                                         std::string_view what);
/// Keeps the file aside because of `why`, logged.
void KeepAside(const std::string& path, std::string_view what, const std::string& why);
/// Writes `text` to `path`, creating its folder; false (logged, and reported to the player's
/// save-problem notice) when it cannot. False without a word for an empty path (no data folder).
bool Write(const std::string& path, const std::string& text, std::string_view what);

}  // namespace SettingsFile
}  // namespace ProjectGrimhalde
