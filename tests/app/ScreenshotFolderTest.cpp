/*
 * Checks where a screenshot goes: first the choice of a folder, then a file name in it that is not
 * yet taken. Choose is given a home folder and the game's data folder, and its answer depends on
 * the user-dirs file and on which folders exist, so each case builds a small home on disk. NewFile
 * also looks at the disk, so a name counts as taken only once its file has been written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScreenshotFolder.h"
#include "tests/flow/FlowTestWorld.h"

using Grimhalde::ScreenshotFolder;
namespace fs = std::filesystem;

TEST(ScreenshotFolderTest, ThePicturesFolderWhenThereIsOneElseTheDataFoldersScreenshots) {
    struct Case {
        const char* userDirsLine;  // nullptr: no user-dirs file
        bool makeBilder, makePictures;
        const char* expected;  // relative to the home folder
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", true, true, "Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", false, true, "Pictures"},     // named but missing
        {"XDG_PICTURES_DIR=\"$HOME/\"", false, false, "data/Screenshots"},  // switched off
        {nullptr, false, true, "Pictures"},
        {nullptr, false, false, "data/Screenshots"},
    };
    // Each case starts with a new home, so a folder made for one cannot decide the next.
    for (const Case& c : cases) {
        GrimhaldeTest::TemporaryFolder home;
        fs::create_directories(home.File(".config"));
        if (c.userDirsLine != nullptr) {
            // The file opens with a comment line, as a real one does, so the setting has to be
            // found below it.
            std::ofstream(home.File(".config/user-dirs.dirs"))
                << "# written by xdg-user-dirs-update\n"
                << c.userDirsLine << "\n";
        }
        if (c.makeBilder) {
            fs::create_directories(home.File("Bilder"));
        }
        if (c.makePictures) {
            fs::create_directories(home.File("Pictures"));
        }
        const fs::path chosen = ScreenshotFolder::Choose(home.Path(), "", home.File("data"));
        EXPECT_EQ(chosen, fs::path(home.File(c.expected)))
            << (c.userDirsLine ? c.userDirsLine : "");
    }
    // With no home folder there is nowhere to look for pictures, which leaves the data folder.
    EXPECT_EQ(ScreenshotFolder::Choose("", "", "/data"), fs::path("/data/Screenshots"));
}

TEST(ScreenshotFolderTest, ANewScreenshotNeverReplacesAnEarlierOne) {
    GrimhaldeTest::TemporaryFolder folder;
    const fs::path first = ScreenshotFolder::NewFile(folder.Path(), "20261223-163000");
    EXPECT_EQ(first.filename(), "grimhalde-20261223-163000.png");
    // The file has to exist before the second call, or the same name would be given again. The
    // first duplicate is numbered 2.
    std::ofstream(first) << "taken";
    const fs::path second = ScreenshotFolder::NewFile(folder.Path(), "20261223-163000");
    EXPECT_EQ(second.filename(), "grimhalde-20261223-163000-2.png");
}
