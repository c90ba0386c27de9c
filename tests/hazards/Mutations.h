#pragma once

#include <random>
#include <string>

namespace Hazards {

/// Damages `text` the ways files get damaged and attacked: flipped, inserted and deleted bytes,
/// cuts, repeated slices, NUL bytes, hostile numbers in place of numbers, deep nesting, random
/// bytes; 1 to 4 of them. The result stays under `maxBytes`.
std::string MutateBytes(std::string text, std::mt19937_64& random, size_t maxBytes);

/// A number written the ways that break readers (2^64-1, INT_MIN - 1, 1e39, -0, 1e400, ...).
std::string HostileNumber(std::mt19937_64& random);

}  // namespace Hazards
