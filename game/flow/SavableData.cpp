#include "game/flow/SavableData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace {

using ProjectGrimhalde::SavableData;

// One table drives both directions, so the key order cannot drift from the field order.
template <class Record, class Visit>
void ForEachField(Record& d, Visit&& visit) {
    // Record is deduced as const in Write and as non-const in Read, so one table gives the visitor
    // read-only or writable references. The strings are the keys in the file: after renaming one,
    // existing saves no longer supply that value and it falls back to its default.
    visit("HasProgress", d.HasProgress);
    visit("ControlsTutrialCompleted", d.ControlsTutrialCompleted);
    visit("ViewingSensivitySliderValue", d.ViewingSensivitySliderValue);
    visit("CurrentPlayerScene", d.CurrentPlayerScene);
    visit("IsCellarVisited", d.IsCellarVisited);
    visit("IsCellarTrapdoorOpened", d.IsCellarTrapdoorOpened);
    visit("IsPuzzleDoorOpened", d.IsPuzzleDoorOpened);
    visit("IsRadioInteractionCompleted", d.IsRadioInteractionCompleted);
    visit("IsTrapdoorKeyPickuped", d.IsTrapdoorKeyPickuped);
    visit("IsTrapdoorKeyUsed", d.IsTrapdoorKeyUsed);
    visit("HasTrapdoorKey", d.HasTrapdoorKey);
    visit("HasGrimhaldeRoomKey", d.HasGrimhaldeRoomKey);
    visit("IsGrimhaldeRoomKeyPickuped", d.IsGrimhaldeRoomKeyPickuped);
    visit("IsGrimhaldeRoomKeyUsed", d.IsGrimhaldeRoomKeyUsed);
    visit("IsGrimhaldeRoomDoorOpened", d.IsGrimhaldeRoomDoorOpened);
    visit("IsBearAppearedOnFloor", d.IsBearAppearedOnFloor);
    visit("IsBearAppearedOnRadio", d.IsBearAppearedOnRadio);
    visit("IsBearAppearedOnBed", d.IsBearAppearedOnBed);
    visit("IsBearAppearedInCellar", d.IsBearAppearedInCellar);
    visit("PuzzlePiece4State", d.PuzzlePiece4State);
    visit("PuzzlePiece5State", d.PuzzlePiece5State);
    visit("PuzzlePiece6State", d.PuzzlePiece6State);
    visit("PuzzlePiece7State", d.PuzzlePiece7State);
    visit("PuzzlePiece8State", d.PuzzlePiece8State);
    visit("JewerlyBoxPositionIndex", d.JewerlyBoxPositionIndex);
    visit("PuzzlePiece4PosIndex", d.PuzzlePiece4PosIndex);
    visit("PuzzlePiece5PosIndex", d.PuzzlePiece5PosIndex);
    visit("PuzzlePiece6PosIndex", d.PuzzlePiece6PosIndex);
    visit("PuzzlePiece7PosIndex", d.PuzzlePiece7PosIndex);
    visit("PuzzlePiece8PosIndex", d.PuzzlePiece8PosIndex);
}

// The shortest text that reads back as the same float, always with a decimal point or an
// exponent, so that 400 is written 400.0 and 0.3 is not written 0.30000001192092896.
std::string FloatText(float value) {
    if (!std::isfinite(value)) {
        return "0.0";  // JSON has no infinities; a broken value must not break the file
    }
    // The shortest form of a float stays well under 32 characters. to_chars adds no terminating
    // NUL, so the text is cut at result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // 1e+20 already reads as a floating-point number and stays as it is, while -7 becomes -7.0.
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

std::string JsonRecord<SavableData>::Write(const SavableData& data) {
    std::string out = "{";
    bool first = true;
    ForEachField(data, [&](const char* key, const auto& value) {
        // The comma goes before each field but the first, so none is left dangling before the
        // closing brace.
        if (!first) {
            out += ',';
        }
        first = false;
        out += nlohmann::json(key).dump();
        out += ':';
        using V = std::decay_t<decltype(value)>;
        // Floats bypass the library, which stores them as double and would print the extra digits
        // of the widened value.
        if constexpr (std::is_same_v<V, float>) {
            out += FloatText(value);
        } else {
            // Strings must be valid UTF-8 here, because dump() throws on other bytes by default.
            out += nlohmann::json(value).dump();
        }
    });
    out += '}';
    return out;
}

namespace {

// The int fields take JSON integers that fit an int. The library keeps large positive numbers
// as unsigned, and reading those as signed would wrap (18446744073709551615 into -1).
bool FitsInt(const nlohmann::json& value) {
    // Tested first because is_number_integer() is true for unsigned values as well. 2147483647
    // passes, 2147483648 does not.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    }
    // A number written with a fraction or exponent is a float to the library, so even 5.0 is
    // refused for an int field.
    if (!value.is_number_integer()) {
        return false;
    }
    // Compared at 64 bits, before any narrowing, so -2147483649 is seen as too small instead of
    // wrapping to a positive int.
    const int64_t number = value.get<int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// A float that would become infinite (1e39) is damage, not a value to play with.
bool FitsFloat(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(static_cast<float>(value.get<double>()));
}

// How a wrong value is named in the error: scalars as written, a list or an object by its kind
// only (writing one out recurses as deep as it nests, and a damaged file can nest thousands deep).
std::string Shown(const nlohmann::json& value) {
    if (value.is_structured()) {
        return std::string(value.is_array() ? "an array" : "an object") + " of " +
               std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
    }
    std::string text = value.dump();
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

}  // namespace

bool JsonRecord<SavableData>::Read(const std::string& text, SavableData& data, std::string& error) {
    // The JSON reader stops at a NUL byte; whatever follows it would go unseen.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        error = "a NUL byte at offset " + std::to_string(nul);
        return false;
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        error = std::string("expected a JSON object, found ") + json.type_name();
        return false;
    }
    SavableData read;
    bool ok = true;
    ForEachField(read, [&](const char* key, auto& value) {
        const auto found = json.find(key);
        if (!ok || found == json.end()) {
            return;
        }
        using V = std::decay_t<decltype(value)>;
        const char* why = "has the wrong kind";
        if constexpr (std::is_same_v<V, bool>) {
            ok = found->is_boolean();
            if (ok) {
                value = found->template get<bool>();
            }
        } else if constexpr (std::is_same_v<V, float>) {
            ok = FitsFloat(*found);
            why = found->is_number() ? "is out of range" : why;
            if (ok) {
                value = static_cast<float>(found->template get<double>());
            }
        } else if constexpr (std::is_same_v<V, int>) {
            ok = FitsInt(*found);
            why = found->is_number_integer() ? "is out of range" : why;
            if (ok) {
                value = static_cast<int>(found->template get<int64_t>());
            }
        } else {
            ok = found->is_string();
            if (ok) {
                value = found->template get<std::string>();
            }
        }
        if (!ok) {
            error = std::string("the value of \"") + key + "\" " + why + " (" + Shown(*found) + ")";
        }
    });
    if (!ok) {
        return false;
    }
    data = std::move(read);
    return true;
}
