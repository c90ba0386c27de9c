#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetStream.h"
#include "engine/core/Result.h"

namespace Engine {

/// Reads a clip from its JSON form; a failure says which file, which place in it and what is
/// wrong:
///
///     { "name": "Door Opening", "length": 1.2, "loop": false,
///       "tracks": [
///         { "path": "Hinge", "property": "rotation",
///           "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1.2, "value": [0, -90, 0] } ]
///           },
///         { "path": "Lamp", "property": "enabled", "component": "Light",
///           "keys": [ [0, false], [0.6, true] ] } ],
///       "events": [ { "time": 1.2, "method": "SetOpenedState" } ] }
///
/// Properties and their values: "position", "rotation" (Euler degrees), "scale" as [x, y, z];
/// "active" and "enabled" (with "component": class name) as true/false; "framePosition" as
/// [x, y]; "color" as [r, g, b(, a)] or "#rrggbb(aa)"; "alpha" as a number. A key is
/// {"time", "value"} or [time, value]. "path" (default "": the animated object itself) names a
/// descendant by '/'-separated names. "name" defaults to `fallbackName`; "length" to the last
/// key or event. Never throws.
Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(const nlohmann::json& json,
                                                          std::string_view source,
                                                          std::string_view fallbackName = {});

/// Reads and parses a `*.anim.json` file; the clip's default name is the file name without
/// ".anim.json".
Result<std::shared_ptr<AnimationClip>> LoadAnimationClipFile(const std::string& path);
/// The same from a stream the asset database opened.
Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(AssetStream& file);

}  // namespace Engine
