#pragma once

#include <string>
#include <vector>

namespace Hazards {

/// One JSON text of our own conformance set: "y_" must be accepted by a JSON reader, "n_" must
/// be refused, "i_" may go either way (huge numbers, repeated keys, a byte order mark, nesting
/// to 10^6).
struct JsonCase {
    std::string name;
    std::string text;
};

const std::vector<JsonCase>& JsonConformanceCases();

}  // namespace Hazards
