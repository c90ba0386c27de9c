#include "tests/audio/ScratchDir.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace AudioTest {

const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("grimhalde_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        // Each run would otherwise leave its files behind in the temp directory.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchDir(), ignored);
        });
        return made;
    }();
    return dir;
}

}  // namespace AudioTest
