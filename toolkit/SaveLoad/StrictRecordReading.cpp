/*
 * Finds out whether turning a file's value tree into a record changed any number or bool. ReadData
 * first normalizes the tree with PrepareNumbersForConversion, converts it to a record and back,
 * and hands both trees to RecordKeepsEveryValue; ReleaseTree then takes them apart. The three
 * walks keep their own stack in a vector instead of recursing, so deep nesting uses heap memory
 * rather than the call stack.
 */
#include "toolkit/SaveLoad/StrictRecordReading.h"

#include <cmath>
#include <cstdint>
#include <iterator>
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
    // Unsigned is tested first because is_number_integer() is true for it too: 2^64-1 read as
    // int64 would turn into -1.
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
    // Mixed signedness is normal: a parsed 5 is unsigned, while the same 5 from an int field is
    // signed. The sign is checked before the cast, or -1 would equal 2^64-1.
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
    // NaN differs even from itself, so a NaN that came back as NaN has to be accepted explicitly.
    if (std::isnan(r) || std::isnan(b)) {
        return std::isnan(r) && std::isnan(b);
    }
    if (r == b) {
        return true;
    }
    // An integer field must match exactly, so 1.9 read back as 1 is refused; so is 1e300 that
    // became infinity in a float.
    if (!back.is_number_float() || std::isfinite(r) != std::isfinite(b)) {
        return false;
    }
    // A float field keeps the nearest float: that is the same value, not a changed one.
    constexpr double floatMax = std::numeric_limits<float>::max();
    // The range test comes first, since casting a double beyond the float range is undefined. For
    // example, 0.1 comes back from a float field as about 0.1000000015, and both cast to the same
    // float.
    return std::fabs(r) <= floatMax && std::fabs(b) <= floatMax &&
           static_cast<float>(r) == static_cast<float>(b);
}

std::string Brief(const Json& value) {
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The result has at most 40 bytes: 37 of the text and three dots.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace

void PrepareNumbersForConversion(Json& tree) {
    // Iterative, one iterator per level: a hostile file may nest deeper than the stack allows,
    // and a list of millions of values must not be copied into a work list.
    const auto prepare = [](Json& value) {
        if (!value.is_number_float()) {
            return;
        }
        const double number = value.get<double>();
        // -2^63 .. 2^63 converts to int64 exactly; -0.0 keeps its sign as a floating value.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
            number < 9223372036854775808.0 && !(number == 0.0 && std::signbit(number))) {
            value = static_cast<int64_t>(number);
        }
    };
    prepare(tree);
    if (!tree.is_structured()) {
        return;
    }
    std::vector<std::pair<Json::iterator, Json::iterator>> levels{{tree.begin(), tree.end()}};
    while (!levels.empty()) {
        auto& [it, end] = levels.back();
        if (it == end) {
            levels.pop_back();
            continue;
        }
        Json& value = *it;
        // Advance before descending: emplace_back may reallocate `levels`, which would invalidate
        // `it`. `value` lies in the tree and stays valid.
        ++it;
        if (value.is_structured()) {
            levels.emplace_back(value.begin(), value.end());
        } else {
            prepare(value);
        }
    }
}

bool RecordKeepsEveryValue(const Json& read, const Json& back, std::string& reason) {
    // Compares one pair; containers of the same shape are walked by the loop below, one level
    // at a time, so that neither depth nor length costs more than an iterator per level.
    struct Level {
        const Json* read;
        const Json* back;
        // Arrays advance this index, objects advance `key`.
        size_t next = 0;
        Json::const_iterator key{};
    };
    std::vector<Level> levels;
    const auto visit = [&](const Json& r, const Json& b) {
        if (r.is_boolean() || b.is_boolean()) {
            // A bool and a number never match, so true read back as 1 is refused. A bool against,
            // say, a string is a difference in shape and passes uncompared.
            if ((r.type() != b.type() && (r.is_number() || b.is_number())) ||
                (r.type() == b.type() && r != b)) {
                reason = "значение " + Brief(r) + " прочитано как " + Brief(b);
                return false;
            }
        } else if (r.is_number() && b.is_number()) {
            if (!SameNumber(r, b)) {
                reason = "значение " + Brief(r) + " не помещается в поле (прочитано как " +
                         Brief(b) + ")";
                return false;
            }
        } else if ((r.is_array() && b.is_array() && r.size() == b.size()) ||
                   (r.is_object() && b.is_object())) {
            levels.push_back({&r, &b, 0, r.cbegin()});
        }
        return true;
    };
    if (!visit(read, back)) {
        return false;
    }
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.read->is_array()) {
            if (level.next == level.read->size()) {
                levels.pop_back();
                continue;
            }
            // Stepped before visit(), which may push a level and invalidate `level`; `r` and `b`
            // point into the trees and survive that.
            const size_t i = level.next++;
            const Json* r = &(*level.read)[i];
            const Json* b = &(*level.back)[i];
            if (!visit(*r, *b)) {
                return false;
            }
            continue;
        }
        if (level.key == level.read->cend()) {
            levels.pop_back();
            continue;
        }
        const auto it = level.key++;
        // A key of the file that the record did not write back is passed over, and keys found only
        // in `back` are not looked at.
        const auto found = level.back->find(it.key());
        if (found != level.back->end() && !visit(*it, *found)) {
            return false;
        }
    }
    return true;
}

void ReleaseTree(Json& tree) {
    std::vector<Json*> levels{&tree};
    while (!levels.empty()) {
        Json& value = *levels.back();
        if (value.is_array() && !value.empty()) {
            Json::array_t& list = value.get_ref<Json::array_t&>();
            // A filled container is emptied on its own level first; the parent then finds it empty
            // and drops it. [[1,2],3] loses 3, then 2, then 1, then the empty inner list.
            if (list.back().is_structured() && !list.back().empty()) {
                levels.push_back(&list.back());
            } else {
                list.pop_back();
            }
        } else if (value.is_object() && !value.empty()) {
            Json::object_t& record = value.get_ref<Json::object_t&>();
            // Erasing from the end leaves the other entries in place, so pointers held in `levels`
            // stay valid.
            const auto last = std::prev(record.end());
            if (last->second.is_structured() && !last->second.empty()) {
                levels.push_back(&last->second);
            } else {
                record.erase(last);
            }
        } else {
            levels.pop_back();
        }
    }
    // The root is by now a scalar or an empty container; callers are left with null.
    tree = nullptr;
}

}  // namespace Quillmere::Toolwright::SaveLoad
