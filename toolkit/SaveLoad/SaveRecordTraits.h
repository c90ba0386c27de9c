#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "toolkit/Singleton/TypeDisplayName.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Names the type of a saved record. The name is written into every save file and checked on
/// reading, so a file written as one record type is never read back as another. The default is
/// the C++ type's qualified name ("Game::LevelStats"); numbers, strings and the standard
/// containers have short names of their own ("int32", "string", "list<float>"). Specialise it
/// to keep old files readable across a rename:
///
///     template <> struct Quillmere::Toolwright::SaveLoad::SaveRecordTraits<LevelStats> {
///         static std::string TypeName() { return "LevelStats"; }
///     };
///
/// A record type also needs nlohmann-json conversions (to_json/from_json, for instance through
/// NLOHMANN_DEFINE_TYPE_INTRUSIVE); numbers, strings, bools and standard containers of them
/// have them already.
template <class T>
struct SaveRecordTraits {
    static std::string TypeName() { return Singleton::TypeDisplayName(typeid(T)); }
};

#define TOOLWRIGHT_SAVE_RECORD_NAME(Type, Name)        \
    template <>                                        \
    struct SaveRecordTraits<Type> {                    \
        static std::string TypeName() { return Name; } \
    };
TOOLWRIGHT_SAVE_RECORD_NAME(bool, "bool")
TOOLWRIGHT_SAVE_RECORD_NAME(int8_t, "int8")
TOOLWRIGHT_SAVE_RECORD_NAME(uint8_t, "uint8")
TOOLWRIGHT_SAVE_RECORD_NAME(int16_t, "int16")
TOOLWRIGHT_SAVE_RECORD_NAME(uint16_t, "uint16")
TOOLWRIGHT_SAVE_RECORD_NAME(int32_t, "int32")
TOOLWRIGHT_SAVE_RECORD_NAME(uint32_t, "uint32")
TOOLWRIGHT_SAVE_RECORD_NAME(int64_t, "int64")
TOOLWRIGHT_SAVE_RECORD_NAME(uint64_t, "uint64")
TOOLWRIGHT_SAVE_RECORD_NAME(float, "float")
TOOLWRIGHT_SAVE_RECORD_NAME(double, "double")
TOOLWRIGHT_SAVE_RECORD_NAME(std::string, "string")
#undef TOOLWRIGHT_SAVE_RECORD_NAME

template <class T>
struct SaveRecordTraits<std::vector<T>> {
    static std::string TypeName() { return "list<" + SaveRecordTraits<T>::TypeName() + ">"; }
};
template <class T, size_t N>
struct SaveRecordTraits<std::array<T, N>> {
    static std::string TypeName() {
        return "array<" + SaveRecordTraits<T>::TypeName() + "," + std::to_string(N) + ">";
    }
};
template <class K, class V>
struct SaveRecordTraits<std::map<K, V>> {
    static std::string TypeName() {
        return "map<" + SaveRecordTraits<K>::TypeName() + "," + SaveRecordTraits<V>::TypeName() +
               ">";
    }
};
template <class T>
struct SaveRecordTraits<std::optional<T>> {
    static std::string TypeName() { return "optional<" + SaveRecordTraits<T>::TypeName() + ">"; }
};

}  // namespace Quillmere::Toolwright::SaveLoad
