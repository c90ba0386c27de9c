/*
 * Gives a test its own folder on disk for as long as the object lives.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace GrimhaldeTest {

/// A fresh temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grimhalde-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer.
        _path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        // Takes any removal error, which would otherwise throw from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace GrimhaldeTest
