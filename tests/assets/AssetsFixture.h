/*
 * Gives asset tests a private directory to write to and a world, database and loader wired to it.
 * Files written there are found before fixtures of the same path.
 */
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"
#include "tests/assets/TestTypes.h"

namespace AssetsTest {

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(GRIMHALDE_SOURCE_DIR) / "tests/assets/fixtures";
}

/// A scratch assets root of its own, removed when the test ends.
class TempRoot {
public:
    TempRoot() {
        static std::atomic<int> count = 0;
        // The process id separates test programs running side by side, the counter separates roots
        // within one.
        _path = std::filesystem::temp_directory_path() /
                ("grimhalde-assets-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(_path);
    }
    ~TempRoot() {
        std::error_code error;
        // The error_code form does not throw on a file system error, which a destructor must not
        // let out.
        std::filesystem::remove_all(_path, error);
    }
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    void Write(const std::string& assetPath, const std::string& text) const {
        const std::filesystem::path file = _path / assetPath;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text can be read once
        // Write returns.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path _path;
};

/// A world, a database over a scratch root then the fixtures, and a loader.
class AssetsFixture : public ::testing::Test {
protected:
    AssetsFixture() : assets({temp.Path(), FixtureRoot()}), loader(assets) { RegisterTestTypes(); }

    Engine::Scene& Load(const std::string& path, std::vector<Engine::AssetProblem>* problems) {
        return loader.CreateScene(world, path, problems);
    }

    // Declaration order matters: assets takes temp's path and loader takes assets.
    TempRoot temp;
    Engine::World world;
    Engine::AssetDatabase assets;
    Engine::SceneLoader loader;
};

}  // namespace AssetsTest
