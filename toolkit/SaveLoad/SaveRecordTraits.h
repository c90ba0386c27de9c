#pragma once

#include <string>
#include <typeinfo>

#include "toolkit/Singleton/TypeDisplayName.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Names the type of a saved record. The name is written into every save file and checked on
/// reading, so a file written as one record type is never read back as another. The default is
/// the C++ type's qualified name; specialise it to keep old files readable across a rename:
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

}  // namespace Quillmere::Toolwright::SaveLoad
