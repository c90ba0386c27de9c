#include "toolkit/SaveLoad/StrictRecordReading.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Quillmere::Toolwright::SaveLoad {
namespace {

using Json = nlohmann::json;

bool IsInteger(const Json& value) {
    return value.is_number_integer();  // signed and unsigned alike
}

double AsDouble(const Json& value) {
    if (value.is_number_unsigned()) {
        return static_cast<double>(value.get<uint64_t>());
    }
    if (value.is_number_integer()) {
        return static_cast<double>(value.get<int64_t>());
    }
    return value.get<double>();
}

bool SameInteger(const Json& a, const Json& b) {
    const bool aUnsigned = a.is_number_unsigned();
    const bool bUnsigned = b.is_number_unsigned();
    if (aUnsigned && bUnsigned) {
        return a.get<uint64_t>() == b.get<uint64_t>();
    }
    if (!aUnsigned && !bUnsigned) {
        return a.get<int64_t>() == b.get<int64_t>();
    }
    const Json& signedOne = aUnsigned ? b : a;
    const Json& unsignedOne = aUnsigned ? a : b;
    return signedOne.get<int64_t>() >= 0 &&
           static_cast<uint64_t>(signedOne.get<int64_t>()) == unsignedOne.get<uint64_t>();
}

bool SameNumber(const Json& read, const Json& back) {
    if (IsInteger(read) && IsInteger(back)) {
        return SameInteger(read, back);
    }
    const double r = AsDouble(read);
    const double b = AsDouble(back);
    if (std::isnan(r) || std::isnan(b)) {
        return std::isnan(r) && std::isnan(b);
    }
    if (r == b) {
        return true;
    }
    if (!back.is_number_float() || std::isfinite(r) != std::isfinite(b)) {
        return false;
    }
    // A float field keeps the nearest float: that is the same value, not a changed one.
    constexpr double floatMax = std::numeric_limits<float>::max();
    return std::fabs(r) <= floatMax && std::fabs(b) <= floatMax &&
           static_cast<float>(r) == static_cast<float>(b);
}

std::string Brief(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace

void PrepareNumbersForConversion(Json& tree) {
    // Iterative: a hostile file may nest deeper than the stack would allow.
    std::vector<Json*> pending{&tree};
    while (!pending.empty()) {
        Json& value = *pending.back();
        pending.pop_back();
        if (value.is_structured()) {
            for (Json& element : value) {
                pending.push_back(&element);
            }
        } else if (value.is_number_float()) {
            const double number = value.get<double>();
            // -2^63 .. 2^63 converts to int64 exactly; -0.0 keeps its sign as a floating value.
            if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
                number < 9223372036854775808.0 && !(number == 0.0 && std::signbit(number))) {
                value = static_cast<int64_t>(number);
            }
        }
    }
}

bool RecordKeepsEveryValue(const Json& read, const Json& back, std::string& reason) {
    std::vector<std::pair<const Json*, const Json*>> pending{{&read, &back}};
    while (!pending.empty()) {
        const auto [r, b] = pending.back();
        pending.pop_back();
        if (r->is_boolean() || b->is_boolean()) {
            if (r->type() != b->type() && (r->is_number() || b->is_number())) {
                reason = "значение " + Brief(*r) + " прочитано как " + Brief(*b);
                return false;
            }
            if (r->type() == b->type() && *r != *b) {
                reason = "значение " + Brief(*r) + " прочитано как " + Brief(*b);
                return false;
            }
        } else if (r->is_number() && b->is_number()) {
            if (!SameNumber(*r, *b)) {
                reason = "значение " + Brief(*r) + " не помещается в поле (прочитано как " +
                         Brief(*b) + ")";
                return false;
            }
        } else if (r->is_array() && b->is_array() && r->size() == b->size()) {
            for (size_t i = 0; i < r->size(); ++i) {
                pending.emplace_back(&(*r)[i], &(*b)[i]);
            }
        } else if (r->is_object() && b->is_object()) {
            for (auto it = r->begin(); it != r->end(); ++it) {
                const auto found = b->find(it.key());
                if (found != b->end()) {
                    pending.emplace_back(&*it, &*found);
                }
            }
        }
    }
    return true;
}

}  // namespace Quillmere::Toolwright::SaveLoad
