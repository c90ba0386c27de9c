/*
 * Turns a problem into one string, leaving out the parts that are unset.
 */
#include "engine/assets/AssetProblem.h"

#include <fmt/format.h>

namespace Engine {

std::string AssetProblem::ToString() const {
    std::string text = file.empty() ? std::string("<no file>") : file;
    if (line > 0) {
        text += fmt::format(":{}:{}", line, column);
    }
    text += ": ";
    if (!object.empty()) {
        text += fmt::format("object '{}'", object);
    }
    if (!field.empty()) {
        text += fmt::format("{}field '{}'", object.empty() ? "" : ", ", field);
    }
    // With neither object nor field, the text goes straight from place to message, as in
    // "a.json:3:7: bad JSON".
    if (!object.empty() || !field.empty()) {
        text += ": ";
    }
    return text + message;
}

}  // namespace Engine
