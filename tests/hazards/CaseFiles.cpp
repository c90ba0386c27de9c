/*
 * Walks a folder tree for a regular file whose whole content equals the expected bytes.
 */
#include "tests/hazards/CaseFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Hazards {

namespace fs = std::filesystem;

bool KeptSomewhere(const std::string& folder, const std::string& expected) {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && ReadFile(it->path().string()) == expected) {
            return true;
        }
    }
    // An error that stops the walk also ends here, as not found.
    return false;
}

}  // namespace Hazards
