#pragma once

#include <string>
#include <string_view>

namespace Quillmere::Toolwright::SaveLoad {

/// The longest id accepted, in bytes; keeps "<id>.save.tmp" inside a file-name limit of 255.
inline constexpr size_t MaxSaveIdLength = 200;

/// True when `id` can only name a file directly inside the saves folder: not empty, not ".", at
/// most MaxSaveIdLength bytes, no path separator ('/' or '\\'), no drive colon, no "..", no control
/// character. Everything else could leave the folder or name something that is not a file.
bool IsSafeSaveId(std::string_view id);

/// `id` with control characters replaced by '?', cut to a sane length, for log lines.
std::string PrintableSaveId(std::string_view id);

}  // namespace Quillmere::Toolwright::SaveLoad
