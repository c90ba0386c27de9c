#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "toolkit/SaveLoad/DecodeBudget.h"

namespace Quillmere::Toolwright::SaveLoad {

/// Reads a JSON save file into the library's value tree in one pass, charging `budget` what
/// each value takes as it is made and stopping as soon as the budget runs out. Time grows with
/// the file (lists are counted in a first quick pass over the text, so each is made to its
/// exact size at once); nesting is limited to MaxDepth levels, as in binary files, and a NUL
/// byte is refused. Nothing on failure, with `error` (in Russian, like every message of the
/// toolkit) saying why.
class BudgetedJsonReader {
public:
    static constexpr int MaxDepth = 64;

    static std::optional<nlohmann::json> Read(std::string_view text, DecodeBudget& budget,
                                              std::string& error);
};

}  // namespace Quillmere::Toolwright::SaveLoad
