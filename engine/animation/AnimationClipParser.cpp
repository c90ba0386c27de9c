/*
 * Turns the JSON text of a clip into an AnimationClip and answers bad input with a Failure that
 * names the source, the place and the rule broken. A file goes from LoadAnimationClipFile to
 * ReadAnimationClip, which takes the stream's text, checks and parses it, and hands the JSON to
 * ParseAnimationClip; callers that already hold JSON enter there. Small helpers convert single
 * values into the vec4 form that keys store. The first problem ends the work, so a half-built clip
 * is never returned. Sorting and the final length are left to the clip's Finish, run once all
 * tracks and events are in.
 */
#include "engine/animation/AnimationClipParser.h"

#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonTextCheck.h"

namespace Engine {
namespace {

// Ties the spelling used in JSON to the enum value. The match is exact, so "Position" is not
// accepted for "position".
struct PropertyName {
    AnimatedProperty property;
    const char* name;
};
// A new animated property needs a row here, a case in ReadValue and a mention in the two messages
// of ParseAnimationClip that list the names by hand. Without the row the name is rejected as
// unknown; without the case its key values all fail.
constexpr PropertyName kProperties[] = {
    {AnimatedProperty::Position, "position"}, {AnimatedProperty::Rotation, "rotation"},
    {AnimatedProperty::Scale, "scale"},       {AnimatedProperty::Active, "active"},
    {AnimatedProperty::Enabled, "enabled"},   {AnimatedProperty::FramePosition, "framePosition"},
    {AnimatedProperty::Color, "color"},       {AnimatedProperty::Alpha, "alpha"},
};

// Copies a JSON array into the leading components of a vec4 and leaves the rest at 0, so [0.5, 2]
// becomes (0.5, 2, 0, 0). `maxCount` must not exceed 4, since the index goes straight into the
// vector. A wrong count or a single non-number rejects the whole value.
std::optional<glm::vec4> ReadNumbers(const nlohmann::json& value, size_t minCount,
                                     size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return std::nullopt;
    }
    glm::vec4 result(0.0f);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        result[static_cast<int>(i)] = value[i].get<float>();
    }
    return result;
}

// Accepts a hex string or an array of 3 or 4 numbers, and gives full opacity when alpha is left
// out.
std::optional<glm::vec4> ReadColor(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // Length 7 is '#' and three pairs, length 9 adds a pair for alpha; short forms such as
        // "#fff" are rejected.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            return std::nullopt;
        }
        // Starting from 1 keeps the color opaque when the string has only three pairs.
        glm::vec4 color(1.0f);
        // `i` steps over the digits after '#' two at a time, and i / 2 is the color component. For
        // "#ff8000" it takes 0, 2 and 4: "ff" gives r = 1, "80" gives g = 128 / 255, about 0.502,
        // and "00" gives b = 0.
        for (size_t i = 0; i + 1 < text.size() - 1; i += 2) {
            const std::string pair = text.substr(i + 1, 2);
            char* end = nullptr;
            const long byte = std::strtol(pair.c_str(), &end, 16);
            // strtol stops at the first character that is not a hex digit, so an end short of two
            // characters means a bad pair such as "1z".
            if (end != pair.c_str() + 2) {
                return std::nullopt;
            }
            color[static_cast<int>(i / 2)] = static_cast<float>(byte) / 255.0f;
        }
        return color;
    }
    auto numbers = ReadNumbers(value, 3, 4);
    // ReadNumbers leaves a missing fourth component at 0, which would make the color fully
    // transparent.
    if (numbers && value.size() == 3) {
        numbers->a = 1.0f;
    }
    return numbers;
}

// The property decides which JSON is right: true suits "active" but not "alpha". `expected` is set
// before the value is examined, so the caller has the wording ready when nullopt comes back. Flags
// and alpha use x alone.
std::optional<glm::vec4> ReadValue(AnimatedProperty property, const nlohmann::json& value,
                                   const char** expected) {
    switch (property) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Rotation:
        case AnimatedProperty::Scale:
            *expected = "[x, y, z]";
            return ReadNumbers(value, 3, 3);
        case AnimatedProperty::Active:
        case AnimatedProperty::Enabled:
            *expected = "true or false";
            if (!value.is_boolean()) {
                return std::nullopt;
            }
            return glm::vec4(value.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
        case AnimatedProperty::FramePosition:
            *expected = "[x, y]";
            return ReadNumbers(value, 2, 2);
        case AnimatedProperty::Color:
            *expected = "[r, g, b, a] from 0 to 1 or \"#rrggbb\"";
            return ReadColor(value);
        case AnimatedProperty::Alpha:
            *expected = "a number from 0 to 1";
            if (!value.is_number()) {
                return std::nullopt;
            }
            return glm::vec4(value.get<float>(), 0.0f, 0.0f, 0.0f);
    }
    return std::nullopt;
}

// Drops the folders and a known suffix, so "doors/Open.anim.json" gives "Open". Only '/' counts as
// a separator, and a name with neither suffix comes back whole.
std::string FileStem(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The longer suffix has to be tried first; otherwise "Open.anim.json" would end as
    // "Open.anim".
    for (const char* suffix : {".anim.json", ".json"}) {
        const std::string s = suffix;
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) {
            return name.substr(0, name.size() - s.size());
        }
    }
    return name;
}

}  // namespace

// Fields it does not know are passed over without an error. A type test precedes each get, because
// nlohmann's get throws on a mismatched type while problems here are reported through Result.
Result<std::shared_ptr<AnimationClip>> ParseAnimationClip(const nlohmann::json& json,
                                                          std::string_view source,
                                                          std::string_view fallbackName) {
    auto fail = [&](const std::string& where, const std::string& what) {
        return Failure{fmt::format("{}: {}: {}", source, where, what)};
    };
    if (!json.is_object()) {
        return fail("top level", "a clip must be a JSON object with \"tracks\" and/or \"events\"");
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->Name = std::string(fallbackName);
    if (json.contains("name")) {
        if (!json["name"].is_string()) {
            return fail("\"name\"", "must be a string");
        }
        clip->Name = json["name"].get<std::string>();
    }
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0.0f) {
            return fail("\"length\"", "must be a number of seconds, 0 or more");
        }
        clip->Length = json["length"].get<float>();
    }
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            return fail("\"loop\"", "must be true or false");
        }
        clip->Loop = json["loop"].get<bool>();
    }
    // Takes the place of a missing list, so the loops below run zero times and a clip with neither
    // list is accepted. It is a named local because `tracks` and `events` are references that may
    // refer to it.
    const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json& tracks = json.contains("tracks") ? json["tracks"] : empty;
    if (!tracks.is_array()) {
        return fail("\"tracks\"", "must be a list of tracks");
    }
    for (size_t t = 0; t < tracks.size(); ++t) {
        const nlohmann::json& entry = tracks[t];
        const std::string where = fmt::format("tracks[{}]", t);
        if (!entry.is_object() || !entry.contains("property") || !entry["property"].is_string()) {
            return fail(where,
                        "a track needs a \"property\" (position, rotation, scale, active, "
                        "enabled, framePosition, color or alpha)");
        }
        AnimationTrack track;
        const std::string property = entry["property"].get<std::string>();
        bool known = false;
        // The property must be settled before the keys, because it decides how ReadValue reads
        // each of them.
        for (const PropertyName& candidate : kProperties) {
            if (property == candidate.name) {
                track.Property = candidate.property;
                known = true;
            }
        }
        if (!known) {
            return fail(where, fmt::format("unknown property \"{}\"; use position, rotation, "
                                           "scale, active, enabled, framePosition, color or alpha",
                                           property));
        }
        if (entry.contains("path")) {
            if (!entry["path"].is_string()) {
                return fail(where + ".path", "must be a string of '/'-separated object names");
            }
            track.Path = entry["path"].get<std::string>();
        }
        // On other properties a "component" entry is ignored and ComponentType stays empty.
        if (track.Property == AnimatedProperty::Enabled) {
            if (!entry.contains("component") || !entry["component"].is_string()) {
                return fail(where, "an \"enabled\" track needs \"component\": the class name");
            }
            track.ComponentType = entry["component"].get<std::string>();
        }
        // A track without keys would sample as all zeros, which for a scale or an active flag is a
        // real value, so an empty list is refused.
        if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
            return fail(where, "a track needs a non-empty list of \"keys\"");
        }
        const nlohmann::json& keys = entry["keys"];
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string keyWhere = fmt::format("{}.keys[{}]", where, k);
            // Both pointers refer into `json` and are set together. An entry in neither form
            // leaves them null and fails the test on `time`, which is why `value` can be
            // dereferenced after it.
            const nlohmann::json* time = nullptr;
            const nlohmann::json* value = nullptr;
            if (keys[k].is_object() && keys[k].contains("time") && keys[k].contains("value")) {
                time = &keys[k]["time"];
                value = &keys[k]["value"];
            } else if (keys[k].is_array() && keys[k].size() == 2) {
                time = &keys[k][0];
                value = &keys[k][1];
            }
            if (time == nullptr || !time->is_number() || time->get<float>() < 0.0f) {
                return fail(keyWhere,
                            "a key is {\"time\": seconds (0 or more), \"value\": ...} "
                            "or [seconds, value]");
            }
            const char* expected = "";
            const auto parsed = ReadValue(track.Property, *value, &expected);
            if (!parsed) {
                return fail(keyWhere, fmt::format("a {} value must be {}, got {}", property,
                                                  expected, value->dump()));
            }
            // Keys go in as written. AnimationTrack::Sample searches them by time, so they must
            // pass through Finish before the clip is sampled.
            track.Keys.push_back({time->get<float>(), *parsed});
        }
        clip->Tracks.push_back(std::move(track));
    }
    const nlohmann::json& events = json.contains("events") ? json["events"] : empty;
    if (!events.is_array()) {
        return fail("\"events\"", "must be a list of {\"time\", \"method\"}");
    }
    for (size_t e = 0; e < events.size(); ++e) {
        const nlohmann::json& entry = events[e];
        // The tests run left to right, so each get is reached only once the type is known.
        if (!entry.is_object() || !entry.contains("time") || !entry["time"].is_number() ||
            entry["time"].get<float>() < 0.0f || !entry.contains("method") ||
            !entry["method"].is_string() || entry["method"].get<std::string>().empty()) {
            return fail(fmt::format("events[{}]", e),
                        "an event is {\"time\": seconds (0 or more), \"method\": \"Name\"}");
        }
        clip->Events.push_back({entry["time"].get<float>(), entry["method"].get<std::string>()});
    }
    // Finish may raise Length to the last key or event, so the written value is kept for
    // comparison. With "length" 1.0 and a last key at 1.2, Length becomes 1.2 and the clip is
    // refused. When "length" is absent it starts at 0 and growing is expected, hence the contains
    // test.
    const float authoredLength = clip->Length;
    clip->Finish();
    if (json.contains("length") && clip->Length > authoredLength) {
        return fail("\"length\"", fmt::format("is {} s, but keys or events reach {} s; make it "
                                              "longer or move them",
                                              authoredLength, clip->Length));
    }
    return clip;
}

// `file` owns the stream for as long as ReadAnimationClip works on it by reference.
Result<std::shared_ptr<AnimationClip>> LoadAnimationClipFile(const std::string& path) {
    Result<AssetStream> file = AssetStream::OpenFile(path);
    if (!file.Ok()) {
        return Failure{fmt::format("{}: cannot open the clip file", path)};
    }
    return ReadAnimationClip(file.Value());
}

Result<std::shared_ptr<AnimationClip>> ReadAnimationClip(AssetStream& file) {
    const std::string& path = file.Name();
    const Result<std::string> text = file.ReadAll();
    if (!text.Ok()) {
        return Failure{text.Error()};
    }
    // This check comes first because it supplies a message on what is wrong; the parse below only
    // tells that it failed.
    if (const std::optional<JsonTextProblem> problem = FindJsonTextProblem(text.Value())) {
        return Failure{fmt::format("{}: not valid JSON ({})", path, problem->message)};
    }
    // The last argument turns exceptions off, so bad text yields a discarded value instead of a
    // throw.
    nlohmann::json json = nlohmann::json::parse(text.Value(), nullptr, false);
    if (json.is_discarded()) {
        return Failure{fmt::format("{}: not valid JSON", path)};
    }
    // The asset path is preferred for the default name, and the stream's own name serves when that
    // is empty. A "name" in the JSON overrides either.
    const std::string stemOf = file.AssetPath().empty() ? path : file.AssetPath();
    Result<std::shared_ptr<AnimationClip>> result = ParseAnimationClip(json, path, FileStem(stemOf));
    if (result.Ok()) {
        result.Value()->SetAssetPath(path);
    }
    return result;
}

}  // namespace Engine
