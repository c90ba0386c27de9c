#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Clock.h"

namespace ToolkitTests {

/// A fresh persistent-data folder for one test, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "toolwright-test-XXXXXX").string();
        _path = mkdtemp(pattern.data());
        // Saves go one level below, so a test can see whether anything escaped the root.
        _root = _path + "/data";
        std::filesystem::create_directories(_root);
        _previous = Engine::Application::PersistentDataPath();
        Engine::Application::SetPersistentDataPath(_root);
    }
    ~TempDataFolder() {
        Engine::Application::SetPersistentDataPath(_previous);
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    /// The persistent-data folder.
    const std::string& Root() const { return _root; }
    /// The folder that holds Root(); nothing but Root() may appear in it.
    const std::string& Outside() const { return _path; }

private:
    std::string _path;
    std::string _root;
    std::string _previous;
};

}  // namespace ToolkitTests
