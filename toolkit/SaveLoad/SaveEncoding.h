#pragma once

#include "engine/core/EnumTraits.h"

namespace Quillmere::Toolwright::SaveLoad {

/// How the save service encodes its files.
enum class SaveEncoding {
    Binary,  ///< "<id>.save", BinaryDataReadWrite
    Json,    ///< "<id>.json", JsonDataReadWrite
};

}  // namespace Quillmere::Toolwright::SaveLoad

template <>
struct Engine::EnumTraits<Quillmere::Toolwright::SaveLoad::SaveEncoding> {
    static constexpr EnumEntry<Quillmere::Toolwright::SaveLoad::SaveEncoding> entries[] = {
        {Quillmere::Toolwright::SaveLoad::SaveEncoding::Binary, "Binary"},
        {Quillmere::Toolwright::SaveLoad::SaveEncoding::Json, "Json"},
    };
};
