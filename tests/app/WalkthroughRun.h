#pragma once
// Runs the grimhalde executable headless on the walkthrough script (or a part of it) in a
// folder of its own, and reads what the run left there: its dumps and the save file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFile.h"

namespace GrimhaldeTest {

using Json = nlohmann::ordered_json;

inline Json ReadJson(const std::string& path) {
    return Json::parse(ReadFile(path), nullptr, false);
}

/// The walkthrough's lines up to the one that dumps step `upTo`, to be played on from there.
inline std::string WalkthroughUpTo(const std::string& upTo) {
    const std::string text = ReadFile(GRIMHALDE_WALKTHROUGH);
    const std::string marker = "dump " + upTo + ".json\n";
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << "no step " << upTo << " in the walkthrough";
    return text.substr(0, at == std::string::npos ? 0 : at + marker.size());
}

/// The torch off and the player standing still in the open, looking away: she comes for him.
/// The defaults stand him in the radio room (the walkthrough's step 10-radio-room).
inline std::string StandStillUntilCaught(const std::string& stand = "0 1 5",
                                         const std::string& look = "0 1.6 9") {
    return "click FlashlightButton\nteleport " + stand + "\nface " + look + "\nwait 45\n";
}

/// The whole walkthrough, or its lines up to step `upTo` and a quit.
inline std::string WalkthroughScript(const std::string& upTo = "") {
    return upTo.empty() ? ReadFile(GRIMHALDE_WALKTHROUGH) : WalkthroughUpTo(upTo) + "quit\n";
}

/// The scene object of that name in a dump's open scenes, or null.
inline const Json* FindDumped(const Json& dump, const std::string& name,
                              const Json** parent = nullptr) {
    std::vector<std::pair<const Json*, const Json*>> open;  // object, its parent
    for (const Json& scene : dump["scenes"]) {
        for (const Json& object : scene["objects"]) {
            open.emplace_back(&object, nullptr);
        }
    }
    while (!open.empty()) {
        const auto [object, owner] = open.back();
        open.pop_back();
        if ((*object)["name"] == name) {
            if (parent != nullptr) {
                *parent = owner;
            }
            return object;
        }
        for (const Json& child : (*object)["children"]) {
            open.emplace_back(&child, object);
        }
    }
    return nullptr;
}

/// One folder for one or more runs of the game: the save in `data/`, the dumps beside it.
class GameFolder {
public:
    explicit GameFolder(std::string name = "run") : _run(_folder.File(name)) {
        std::filesystem::create_directories(_run);
    }

    /// Plays `script` to its end; the exit status (-1 when it did not exit by itself).
    int Play(const std::string& script, const std::string& flags = "") {
        std::string command = Command(script, flags);
        command += " > " + Quote(Log()) + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Starts `script` and kills the game with SIGKILL after `delay` of real time; true when
    /// the kill came before the game had ended by itself.
    bool PlayAndKill(const std::string& script, std::chrono::microseconds delay) {
        const pid_t child = Start(script, {});
        std::this_thread::sleep_for(delay);
        return Kill(child);
    }

    /// Starts `script` and kills the game with SIGKILL as soon as it has written the dump `step`;
    /// true when the kill came before the game had ended by itself. A script that freezes the
    /// game (`timescale 0`) before that dump is killed at exactly that moment of play.
    bool PlayAndKillAtDump(const std::string& script, const std::string& step,
                           const std::vector<std::string>& flags = {}) {
        const pid_t child = Start(script, flags);
        int status = 0;
        while (!HasDump(step)) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Kill(child);
    }

    std::string Output() const { return ReadFile(Log()); }
    Json Dump(const std::string& step) const {
        EXPECT_TRUE(HasDump(step)) << "no dump " << step << "\n" << Output();
        return ReadJson(_run + "/" + step + ".json");
    }
    bool HasDump(const std::string& step) const {
        return std::filesystem::exists(_run + "/" + step + ".json");
    }
    std::string Data() const { return _run + "/data"; }
    std::string SaveFile() const { return Data() + "/save.json"; }
    void SetConnectivityAddress(std::string url) { _url = std::move(url); }
    /// The game step of the runs of Play (0.02 s unless set).
    void SetFixedDt(std::string seconds) { _fixedDt = std::move(seconds); }

private:
    std::string WriteScript(const std::string& script) {
        const std::string path = _run + "/script-" + std::to_string(++_scripts) + ".txt";
        std::ofstream(path) << script;
        return path;
    }
    /// The game on `script` in a child process, its output in the log.
    pid_t Start(const std::string& script, const std::vector<std::string>& flags) {
        const std::string path = WriteScript(script);
        const std::string log = Log();
        const std::string data = Data();
        const std::string url = "ConnectivityCheckConfig._address=" + _url;
        std::vector<std::string> args = {GRIMHALDE_EXECUTABLE,
                                         "--headless",
                                         "--fixed-dt",
                                         "0.02",
                                         "--no-pacing",
                                         "--data-dir",
                                         data,
                                         "--script",
                                         path,
                                         "--set",
                                         url};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            std::freopen(log.c_str(), "w", stdout);
            std::freopen(log.c_str(), "a", stderr);
            ::chdir(_run.c_str());
            ::execv(GRIMHALDE_EXECUTABLE, argv.data());
            ::_exit(127);
        }
        return child;
    }
    static bool Kill(pid_t child) {
        const bool killed = ::kill(child, SIGKILL) == 0;
        int status = 0;
        ::waitpid(child, &status, 0);
        return killed && WIFSIGNALED(status);
    }
    std::string Command(const std::string& script, const std::string& flags) {
        return "cd " + Quote(_run) + " && " + Quote(GRIMHALDE_EXECUTABLE) +
               " --headless --fixed-dt " + _fixedDt + " --no-pacing --data-dir " + Quote(Data()) +
               " --script " + Quote(WriteScript(script)) + " --set " +
               Quote("ConnectivityCheckConfig._address=" + _url) + " " + flags;
    }
    std::string Log() const { return _run + "/log-" + std::to_string(_scripts) + ".txt"; }

    TemporaryFolder _folder;
    std::string _run;
    std::string _url = LoopbackHttpServer::ClosedPortUrl();
    std::string _fixedDt = "0.02";
    int _scripts = 0;
};

}  // namespace GrimhaldeTest
