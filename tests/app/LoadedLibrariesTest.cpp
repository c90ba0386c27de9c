// What a headless run of the executable keeps loaded once it reaches the main menu.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/flow/FlowTestWorld.h"
#include "tests/support/TextFile.h"

namespace fs = std::filesystem;

using GrimhaldeTest::ReadFile;

namespace {

// Starts the real executable as a child, waits for its dump file to appear, then looks for library
// names in the child's memory map.
TEST(HeadlessRun, AtTheMenuNoWindowMixerOrHttpLibraryIsLoaded) {
    GrimhaldeTest::TemporaryFolder folder;
    const fs::path marker = fs::path(folder.Path()) / "at-menu.json";
    // The long wait at the end of the script keeps the child alive while its map is read.
    const fs::path script = fs::path(folder.Path()) / "menu.script";
    // The dump is written a second into the menu, long after the connectivity check ended.
    std::ofstream(script) << "wait 1\ndump " << marker.string() << "\nwait 60\n";
    const std::string data = (fs::path(folder.Path()) / "data").string();
    // The connectivity check is pointed at this machine, so the run does not depend on an outside
    // network.
    const std::vector<std::string> arguments = {
        GRIMHALDE_EXECUTABLE,
        "--headless",
        "--fixed-dt",
        "0.02",
        "--data-dir",
        data,
        "--set",
        "ConnectivityCheckConfig._address=http://127.0.0.1:9/",
        "--script",
        script.string()};

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The pointers borrow from the child's own copy of arguments, which lives until execv
        // replaces the process.
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(GRIMHALDE_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    // A failed fork gives -1, and kill with -1 would signal every process this user may signal.
    ASSERT_GT(pid, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read before the kill, since the map is gone once the process has ended.
    const std::string maps = ReadFile("/proc/" + std::to_string(pid) + "/maps");
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    // Checked only after the child is killed and reaped, so that a failure here leaves no process
    // running.
    ASSERT_TRUE(fs::exists(marker)) << "the game did not reach the menu";
    // The control for the checks below: an unreadable or empty map would pass all of them, but not
    // this one.
    ASSERT_NE(maps.find("libBulletDynamics"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos) << "the window library is not needed";
    EXPECT_EQ(maps.find("libX11"), std::string::npos);
    EXPECT_EQ(maps.find("libopenal"), std::string::npos) << "a silent device needs no mixer";
    EXPECT_EQ(maps.find("libcurl"), std::string::npos) << "closed after the check";
    EXPECT_EQ(maps.find("libgnutls"), std::string::npos);
}

}  // namespace
