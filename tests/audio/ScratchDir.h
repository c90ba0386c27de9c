#pragma once

#include <filesystem>

namespace AudioTest {

/// A folder of this test process's own (ctest runs cases as parallel processes) for the sound
/// files a test writes; made on first use and removed when the process ends.
const std::filesystem::path& ScratchDir();

}  // namespace AudioTest
