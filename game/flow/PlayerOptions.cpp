/*
 * Reads, writes and sets the player's options through one table, Fields(), which ties a name to a
 * kind, a range and a pointer to the member. Load, ToJson and SetByName walk or search that table
 * and branch on the kind, so a new option of an existing kind needs only its member and a row.
 * Input of the wrong type is refused, while a number outside its range is pulled to the nearest
 * limit. Load rejects the whole file over one wrong type; SetByName refuses just the one value.
 */
#include "game/flow/PlayerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "game/flow/SettingsFile.h"

namespace ProjectGrimhalde {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::string_view kWhat = "options";

void KeepAside(const std::string& path, const std::string& why) {
    SettingsFile::KeepAside(path, kWhat, why);
}

}  // namespace

std::string PlayerOptions::FilePath() {
    return SettingsFile::PathOf("options.json");
}

PlayerOptions PlayerOptions::Load(const std::string& path) {
    PlayerOptions options;
    const std::optional<nlohmann::json> read = SettingsFile::ReadObject(path, kMaxFileBytes, kWhat);
    if (!read) {
        return options;
    }
    const nlohmann::json& json = *read;
    // Keys it does not know are left alone, so a later game's options do not spoil these.
    for (const Field& field : Fields()) {
        const auto found = json.find(field.Name);
        // An option the file leaves out keeps the default it was constructed with.
        if (found == json.end()) {
            continue;
        }
        switch (field.Type) {
            case Field::Kind::Toggle:
            case Field::Kind::MaybeToggle:
                if (!found->is_boolean()) {
                    KeepAside(path, std::string(field.Name) + " is not true or false");
                    return PlayerOptions{};
                }
                if (field.Type == Field::Kind::Toggle) {
                    options.*field.Toggle = found->get<bool>();
                } else {
                    // Stores a definite choice, true or false; only a missing entry leaves the
                    // option unset, as a JSON null is not a boolean and is refused above.
                    options.*field.MaybeToggle = found->get<bool>();
                }
                break;
            case Field::Kind::Number:
                if (!found->is_number() || !std::isfinite(found->get<double>())) {
                    KeepAside(path, std::string(field.Name) + " is not a number");
                    return PlayerOptions{};
                }
                // A MasterVolume of 1.5 becomes 1 and the file is still accepted.
                options.*field.Number = std::clamp(found->get<float>(), field.Min, field.Max);
                break;
            case Field::Kind::Step:
                // A value written as 2.0 is refused, because the parser holds it as a
                // floating-point number.
                if (!found->is_number_integer()) {
                    KeepAside(path, std::string(field.Name) + " is not a whole number");
                    return PlayerOptions{};
                }
                // Clamped as long long and only then narrowed, since a value such as 3000000000
                // does not fit an int. A TextSize of -5 becomes 0.
                options.*field.Step = static_cast<int>(
                    std::clamp(found->get<long long>(), static_cast<long long>(field.Min),
                               static_cast<long long>(field.Max)));
                break;
        }
    }
    return options;
}

bool PlayerOptions::Save(const std::string& path) const {
    return SettingsFile::Write(path, ToJson(), kWhat);
}

std::string PlayerOptions::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const Field& field : Fields()) {
        switch (field.Type) {
            case Field::Kind::Toggle:
                json[field.Name] = this->*field.Toggle;
                break;
            case Field::Kind::MaybeToggle:
                // An unset choice is left out of the file, so it is still unset after the next
                // Load instead of turning into false.
                if (const std::optional<bool>& value = this->*field.MaybeToggle) {
                    json[field.Name] = *value;
                }
                break;
            case Field::Kind::Number:
                // Three decimals are more than a slider can tell apart, and print as written
                // (1.7, not 1.7000000476837158).
                json[field.Name] =
                    std::round(static_cast<double>(this->*field.Number) * 1000.0) / 1000.0;
                break;
            case Field::Kind::Step:
                json[field.Name] = this->*field.Step;
                break;
        }
    }
    return json.dump();
}

// TextSize is an index into the scales: 0 gives 1.0 and 1 gives 1.2. It is clamped here as well,
// because the member can be assigned directly without passing through Load or SetByName.
float PlayerOptions::TextScale() const {
    static constexpr float kScales[TextSizeSteps] = {1.0f, 1.2f, 1.45f};
    return kScales[std::clamp(TextSize, 0, TextSizeSteps - 1)];
}

std::span<const PlayerOptions::Field> PlayerOptions::Fields() {
    using K = Field::Kind;
    // After the range come the member pointers in the order Toggle, Number, Step, MaybeToggle, and
    // a row fills the one its kind names. Kind and pointer have to agree, since the code above and
    // below follows the pointer without checking it for null. Both ends of the range are allowed
    // values. The order of the rows is the order in the written file and in the list of known
    // names.
    static const Field kFields[] = {
        {"Brightness", K::Number, MinBrightness, MaxBrightness, nullptr,
         &PlayerOptions::Brightness},
        {"Fullscreen", K::Toggle, 0, 1, &PlayerOptions::Fullscreen},
        {"MouseLook", K::MaybeToggle, 0, 1, nullptr, nullptr, nullptr, &PlayerOptions::MouseLook},
        {"MasterVolume", K::Number, 0, 1, nullptr, &PlayerOptions::MasterVolume},
        {"AmbienceVolume", K::Number, 0, 1, nullptr, &PlayerOptions::AmbienceVolume},
        {"EffectsVolume", K::Number, 0, 1, nullptr, &PlayerOptions::EffectsVolume},
        {"VoiceVolume", K::Number, 0, 1, nullptr, &PlayerOptions::VoiceVolume},
        {"InvertLook", K::Toggle, 0, 1, &PlayerOptions::InvertLook},
        {"FieldOfView", K::Number, MinFieldOfView, MaxFieldOfView, nullptr,
         &PlayerOptions::FieldOfView},
        {"TextSize", K::Step, 0, TextSizeSteps - 1, nullptr, nullptr, &PlayerOptions::TextSize},
        {"ReduceEffects", K::Toggle, 0, 1, &PlayerOptions::ReduceEffects},
        {"BatterySaver", K::Toggle, 0, 1, &PlayerOptions::BatterySaver},
        {"LeftHanded", K::Toggle, 0, 1, &PlayerOptions::LeftHanded},
        {"StoryMode", K::Toggle, 0, 1, &PlayerOptions::StoryMode},
        {"Captions", K::Toggle, 0, 1, &PlayerOptions::Captions},
        {"RenderQuality", K::Number, 0, 1, nullptr, &PlayerOptions::RenderQuality},
        {"NoticeSeen", K::Toggle, 0, 1, &PlayerOptions::NoticeSeen},
    };
    return kFields;
}

// The match is exact, letter case included; nullptr means there is no such option.
const PlayerOptions::Field* PlayerOptions::FindField(std::string_view name) {
    for (const Field& field : Fields()) {
        if (name == field.Name) {
            return &field;
        }
    }
    return nullptr;
}

// On failure no option changes and `error` holds the text to show; on success `error` is left as
// it was.
bool PlayerOptions::SetByName(std::string_view name, std::string_view value, std::string& error) {
    const Field* field = FindField(name);
    if (field == nullptr) {
        std::string known;
        for (const Field& each : Fields()) {
            known += known.empty() ? each.Name : std::string(", ") + each.Name;
        }
        error = "no option '" + std::string(name) + "' (known: " + known + ")";
        return false;
    }
    if (field->Type == Field::Kind::Toggle || field->Type == Field::Kind::MaybeToggle) {
        const bool on = value == "on" || value == "true";
        // Only these four lower-case words are accepted; anything else is an error, not a silent
        // off.
        if (!on && value != "off" && value != "false") {
            error = std::string(field->Name) + " takes on or off, not '" + std::string(value) + "'";
            return false;
        }
        if (field->Type == Field::Kind::Toggle) {
            this->*field->Toggle = on;
        } else {
            this->*field->MaybeToggle = on;
        }
        return true;
    }
    float number = 0.0f;
    const char* end = value.data() + value.size();
    const auto parsed = std::from_chars(value.data(), end, number);
    // The whole text has to be a number: "1.5x" stops before the end and an empty value does not
    // parse. The finite test is needed because from_chars also accepts "inf" and "nan". A Step may
    // be written "2.0", which equals its floor, but not "1.5".
    if (parsed.ec != std::errc{} || parsed.ptr != end || !std::isfinite(number) ||
        (field->Type == Field::Kind::Step && number != std::floor(number))) {
        error = std::string(field->Name) + " takes " +
                (field->Type == Field::Kind::Step ? "a whole number" : "a number") + " from " +
                fmt::format("{:g} to {:g}", field->Min, field->Max) + ", not '" +
                std::string(value) + "'";
        return false;
    }
    // Out of range is not an error here: a MasterVolume of 3 is stored as 1 and the call returns
    // true.
    number = std::clamp(number, field->Min, field->Max);
    if (field->Type == Field::Kind::Step) {
        this->*field->Step = static_cast<int>(number);
    } else {
        this->*field->Number = number;
    }
    return true;
}

}  // namespace ProjectGrimhalde
