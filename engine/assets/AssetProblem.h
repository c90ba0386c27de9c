#pragma once

#include <string>

namespace Engine {

/// One thing wrong with an authored file: where it is and what to do about it.
struct AssetProblem {
    /// The file as scenes name it, relative to an assets root ("scenes/Mansion.json").
    std::string file;
    /// Line and column in the file (1-based) for syntax errors; 0 when not known.
    int line = 0;
    int column = 0;
    /// The object's path in the scene ("Hall/Door"); empty for problems of the file itself.
    std::string object;
    /// The key or field: "layer", "transform.position", "Door._isLocked"; empty if none.
    std::string field;
    std::string message;

    /// "scenes/Mansion.json: object 'Hall/Door', field 'Door._isLocked': expected a number..."
    std::string ToString() const;
};

}  // namespace Engine
