#pragma once
// Whole files in and out, for tests that set up or inspect what the game reads and writes.
#include <filesystem>
#include <string>

namespace GrimhaldeTest {

/// The bytes of `path`, or nothing when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// Writes `bytes` to `path` as they are, making its folder first when it is missing.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace GrimhaldeTest
