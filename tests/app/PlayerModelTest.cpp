// A model of a first-time player meeting the ghost, played through the executable with touch
// drags only. He stands where a puzzle piece may lie, looking at it; when she appears (her noise
// and his warning line start) he reacts 0.6 s later and turns to her with swipes no faster than
// a hand's, 1,500 pixels a second, easing off as she comes onto the aim dot, lifting and landing
// his thumb again when it reaches the edge of the screen's right half. He keeps the torch on.
// After each encounter, and when she has not come for a while, he looks round to a new direction.
// Each stand is ten encounters with a seed of its own, at 60 and at 30 frames a second (and on a
// wide and a portrait screen); a second player, who does nothing when she comes, is caught.
//
// GRIMHALDE_PLAYER_MODEL_EXECUTABLE names another build of the game to play instead (one that
// knows `--script -`), to compare; the table goes to standard output either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DrivenGame.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"

using GrimhaldeTest::DrivenGame;
using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::TemporaryFolder;
using Json = nlohmann::json;

namespace {

constexpr int kEncountersPerStand = 10;
constexpr double kReactionSeconds = 0.6;
constexpr float kHandPixelsPerSecond = 1500.0f;
// Within this many degrees he slows his swipe in proportion, as a hand closing on a mark does.
constexpr float kEasingDegrees = 25.0f;
// Close enough to her: the thumb rests.
constexpr float kAimedDegrees = 2.0f;
// Lifting the thumb at the edge and putting it down again for the next swipe.
constexpr double kRepositionSeconds = 0.1;
// While she is absent he glances at the state this often (less than his reaction time).
constexpr double kPollSeconds = 0.5;
// A stand ends after this much game time even without its ten encounters.
constexpr double kStandSeconds = 400.0;
// When she has not come for this long (walls and furniture leave her no room behind or beside
// him), he looks round somewhere else, as a player searching the room would.
constexpr double kLookRoundAfterSeconds = 25.0;

/// A frame rate and a screen to play at.
struct Setting {
    int Fps;
    int Width;
    int Height;
};

/// Where a first-time player stands to pick up a piece, and where the piece lies.
struct Stand {
    const char* Piece;
    float X, Z;            // where he stands
    float PieceX, PieceZ;  // what he looks at
};

const Stand kStands[] = {
    {"HallSideTable", -2.4f, 1.8f, -3.4f, 1.0f},
    {"HallFloor", 2.2f, 8.75f, 2.6f, 9.2f},
    {"EmptyRoomCorner", -11.0f, 11.0f, -11.4f, 11.4f},
    {"EmptyRoomCrate", -7.8f, 10.4f, -7.0f, 11.2f},
    {"EmptyRoomFloor", -9.0f, 10.0f, -9.0f, 10.6f},
    {"RadioRoomTable", -9.0f, -1.5f, -10.0f, -1.0f},
    {"RadioRoomShelf", -7.2f, -0.5f, -6.8f, -1.6f},
    {"RadioRoomFloor", -8.6f, -1.0f, -9.0f, -1.4f},
    {"DiningRoomTable", 7.5f, 1.6f, 8.5f, 0.8f},
    {"DiningRoomFloor", 8.6f, -1.0f, 9.0f, -1.5f},
    {"WestCorridorFloor", -11.0f, 5.0f, -11.6f, 5.0f},
    {"EastCorridorFloor", 11.0f, 5.0f, 11.6f, 5.0f},
    {"NorthCorridorFloor", -0.1f, 16.1f, -0.6f, 16.5f},
};

float Wrap(float degrees) {
    return std::remainder(degrees, 360.0f);
}

struct StandResult {
    int Encounters = 0;
    int Lit = 0;
    int Caught = 0;
    int Gone = 0;  // her stay ran out before either
    int FromBehind = 0;
    double SlowestLight = 0.0;   // seconds from her appearance to the light finding her
    double CatchDistance = 0.0;  // between his and her middles when she caught him
    double ClosestLit = 0.0;     // the nearest she had come when the light found her
    std::string Problem;
};

/// One run of the game at one stand, driven by the player model.
class ModelPlayer {
public:
    ModelPlayer(const Stand& stand, Setting setting, unsigned seed, bool reacts,
                const std::string& exe)
        : _stand(stand),
          _fps(setting.Fps),
          _width(setting.Width),
          _height(setting.Height),
          _reacts(reacts),
          _random(seed) {
        _game = std::make_unique<DrivenGame>(
            std::vector<std::string>{
                "--headless", "--fixed-dt", std::to_string(1.0 / _fps), "--no-pacing", "--seed",
                std::to_string(seed), "--window",
                std::to_string(static_cast<int>(_width)) + "x" + std::to_string(_height),
                "--data-dir", _folder.File("data"), "--set",
                "ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()},
            _folder.File("log.txt"), exe);
    }

    /// Plays until `encounters` encounters have passed, she caught him, or the time is up.
    StandResult Play(int encounters) {
        // A new game; the first step ends the controls hints; the torch goes on.
        Send("wait 0.5\nclick PlayButton\nwait 4\njoystick 0 1 0.2\nwait 0.3\n");
        Send("click FlashlightButton\n");
        Send("teleport " + std::to_string(_stand.X) + " 1 " + std::to_string(_stand.Z) + "\n");
        Json state = Frames(2);
        if (!state.is_object()) {
            _result.Problem = "no play scene";
            return _result;
        }
        state = TurnTo(YawTowards(state, _stand.PieceX, _stand.PieceZ), state);
        const double end = state["gameTime"].get<double>() + kStandSeconds;
        double quietSince = state["gameTime"].get<double>();
        while (_result.Encounters < encounters && state.is_object() && state["gameTime"] < end) {
            state = Frames(Seconds(kPollSeconds));
            if (!state.is_object()) {
                _result.Problem = "the play scene ended without a catch";
                break;
            }
            const double now = state["gameTime"].get<double>();
            if (state["game"]["ghost"]["state"] != "Present") {
                if (now - quietSince > kLookRoundAfterSeconds) {
                    state = TurnTo(RandomYaw(), state);
                    quietSince = now;
                    if (!state.is_object()) {
                        _result.Problem = "the play scene ended while he looked round";
                    }
                }
                continue;
            }
            if (!Encounter(state)) {
                break;  // caught: the death scene follows
            }
            quietSince = now;
        }
        Send("quit\n");
        _game->Wait();
        return _result;
    }

private:
    /// One encounter from her first sighting; false when she caught him.
    bool Encounter(Json state) {
        ++_result.Encounters;
        const double appeared = state["game"]["ghost"]["appearedAt"].is_number()
                                    ? state["game"]["ghost"]["appearedAt"].get<double>()
                                    : state["gameTime"].get<double>();
        if (std::abs(Wrap(YawTowardsHer(state) - Yaw(state))) > 135.0f) {
            ++_result.FromBehind;
        }
        const double seen = state["gameTime"].get<double>() - appeared;
        if (seen < kReactionSeconds) {
            state = Frames(static_cast<int>(std::ceil((kReactionSeconds - seen) * _fps - 1e-6)));
        }
        while (state.is_object()) {
            const std::string ghost = state["game"]["ghost"]["state"];
            if (ghost == "Screaming") {
                ++_result.Lit;
                const double distance = Distance(state);
                _result.ClosestLit =
                    _result.Lit == 1 ? distance : std::min(_result.ClosestLit, distance);
                _result.SlowestLight =
                    std::max(_result.SlowestLight, state["gameTime"].get<double>() - appeared);
                break;
            }
            if (ghost == "Caught") {
                ++_result.Caught;
                const Json& her = state["game"]["ghost"]["position"];
                const Json& him = state["game"]["player"]["position"];
                _result.CatchDistance = std::hypot(her[0].get<double>() - him[0].get<double>(),
                                                   her[2].get<double>() - him[2].get<double>());
                Lift();
                return false;
            }
            if (ghost == "Absent") {
                ++_result.Gone;
                break;
            }
            state = _reacts ? Swipe(YawTowardsHer(state), state) : Frames(Seconds(kPollSeconds));
        }
        Lift();
        // He waits for her to vanish, then looks round somewhere else.
        while (state.is_object() && state["game"]["ghost"]["state"] != "Absent") {
            state = Frames(Seconds(0.2));
        }
        if (state.is_object()) {
            TurnTo(RandomYaw(), state);
        }
        return true;
    }

    float RandomYaw() { return std::uniform_real_distribution<float>(-180.0f, 180.0f)(_random); }

    /// Turns with swipes until the view is on `yaw`.
    Json TurnTo(float yaw, Json state) {
        for (int frame = 0; frame < _fps * 10 && state.is_object(); ++frame) {
            if (std::abs(Wrap(yaw - Yaw(state))) <= kAimedDegrees) {
                break;
            }
            state = Swipe(yaw, state);
        }
        Lift();
        return Frames(1);
    }

    /// One frame of his thumb working the view towards `yaw`; the state after it.
    Json Swipe(float yaw, const Json& state) {
        const float error = Wrap(yaw - Yaw(state));
        if (std::abs(error) <= kAimedDegrees) {
            _lastStroke = 0.0f;
            return Frames(1);  // on her: the thumb rests
        }
        if (_repositionFrames > 0) {
            --_repositionFrames;
            return Frames(1);
        }
        const float direction = error > 0.0f ? 1.0f : -1.0f;
        const float left = _width * 0.5f + 4.0f;
        const float right = _width - 4.0f;
        if (!_down) {
            // He lands the thumb on the side that leaves the swipe its room.
            _x = direction > 0.0f ? _width * 0.56f : _width * 0.94f;
            _down = true;
            Send(Touch("down"));
            return Frames(1);
        }
        // How far the view went for his last stroke tells him how far the next may go: near her
        // he moves no more than would take the view half the rest of the way.
        const float yawNow = Yaw(state);
        if (_lastStroke != 0.0f) {
            const float turned = std::abs(Wrap(yawNow - _yawBeforeStroke));
            if (turned > 1e-3f) {
                _degreesPerPixel = turned / std::abs(_lastStroke);
            }
        }
        float stroke = kHandPixelsPerSecond / static_cast<float>(_fps) *
                       std::clamp(std::abs(error) / kEasingDegrees, 0.1f, 1.0f);
        if (_degreesPerPixel > 0.0f) {
            stroke = std::min(stroke, 0.5f * std::abs(error) / _degreesPerPixel);
        }
        const float next = _x + direction * stroke;
        if (next < left || next > right) {
            Lift();
            _repositionFrames = std::max(0, Seconds(kRepositionSeconds) - 1);
            return Frames(1);
        }
        _lastStroke = next - _x;
        _yawBeforeStroke = yawNow;
        _x = next;
        Send(Touch("move"));
        return Frames(1);
    }

    void Lift() {
        _lastStroke = 0.0f;
        if (_down) {
            Send(Touch("up"));
            _down = false;
        }
    }

    std::string Touch(const char* phase) const {
        char line[96];
        std::snprintf(line, sizeof line, "touch %s 1 %.2f %d\n", phase, _x, _height / 2);
        return line;
    }

    int Seconds(double seconds) const {
        return std::max(1, static_cast<int>(std::lround(seconds * _fps)));
    }

    Json Frames(int count) {
        Send("frames " + std::to_string(count) + "\n");
        Json state = _game->Dump(true);
        // Out of the play scene (the death scene after a catch) there is nothing to look at.
        if (!state.is_object() || !state["game"]["player"].is_object() ||
            !state["game"]["ghost"].is_object()) {
            return Json();
        }
        return state;
    }

    void Send(const std::string& lines) { _game->Send(lines); }

    static double Distance(const Json& state) {
        const Json& her = state["game"]["ghost"]["position"];
        const Json& him = state["game"]["player"]["position"];
        return std::hypot(her[0].get<double>() - him[0].get<double>(),
                          her[2].get<double>() - him[2].get<double>());
    }

    static float Yaw(const Json& state) { return state["game"]["player"]["yaw"].get<float>(); }

    static float YawTowards(const Json& state, float x, float z) {
        const Json& at = state["game"]["player"]["position"];
        return glmDegrees(std::atan2(x - at[0].get<float>(), z - at[2].get<float>()));
    }

    static float YawTowardsHer(const Json& state) {
        const Json& her = state["game"]["ghost"]["position"];
        return YawTowards(state, her[0].get<float>(), her[2].get<float>());
    }

    static float glmDegrees(float radians) { return radians * 180.0f / 3.14159265f; }

    const Stand& _stand;
    int _fps;
    float _width;
    int _height;
    bool _reacts;
    std::mt19937 _random;
    TemporaryFolder _folder;
    std::unique_ptr<DrivenGame> _game;
    StandResult _result;
    bool _down = false;
    float _x = 0.0f;
    int _repositionFrames = 0;
    float _lastStroke = 0.0f;  // pixels, this frame's move of the thumb
    float _yawBeforeStroke = 0.0f;
    float _degreesPerPixel = 0.0f;  // what he has seen a stroke do; 0 before his first
};

/// Ten encounters at one stand; a catch ends a game, and the next game (its own seed) plays the
/// encounters still to come. A player who does nothing meets her once.
StandResult PlayStand(const Stand& stand, Setting setting, unsigned seed, bool reacts,
                      const std::string& exe) {
    StandResult all;
    const int wanted = reacts ? kEncountersPerStand : 1;
    for (unsigned game = 0; game < 5 && all.Encounters < wanted && all.Problem.empty(); ++game) {
        const StandResult r = ModelPlayer(stand, setting, seed * 10 + game, reacts, exe)
                                  .Play(wanted - all.Encounters);
        all.Encounters += r.Encounters;
        all.Lit += r.Lit;
        all.Caught += r.Caught;
        all.Gone += r.Gone;
        all.FromBehind += r.FromBehind;
        all.SlowestLight = std::max(all.SlowestLight, r.SlowestLight);
        all.CatchDistance = std::max(all.CatchDistance, r.CatchDistance);
        if (r.Lit > 0) {
            all.ClosestLit =
                all.Lit == r.Lit ? r.ClosestLit : std::min(all.ClosestLit, r.ClosestLit);
        }
        all.Problem = r.Problem;
        if (r.Encounters == 0) {
            break;
        }
    }
    return all;
}

/// Every stand in `setting`, a few games at a time.
std::vector<StandResult> PlayEveryStand(Setting setting, bool reacts) {
    const char* other = std::getenv("GRIMHALDE_PLAYER_MODEL_EXECUTABLE");
    const std::string exe = other != nullptr ? other : "";
    std::vector<StandResult> results(std::size(kStands));
    std::mutex next;
    size_t taken = 0;
    const unsigned workers = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 3u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            while (true) {
                size_t index = 0;
                {
                    std::lock_guard<std::mutex> lock(next);
                    if (taken >= std::size(kStands)) {
                        return;
                    }
                    index = taken++;
                }
                const unsigned seed = static_cast<unsigned>(1000 * (index + 1) + setting.Fps);
                results[index] = PlayStand(kStands[index], setting, seed, reacts, exe);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

void PrintTable(const char* title, Setting setting, const std::vector<StandResult>& results) {
    std::printf("%s at %d fps, %dx%d\n", title, setting.Fps, setting.Width, setting.Height);
    std::printf("  %-20s %10s %6s %6s %6s %7s %9s %8s %7s\n", "stand", "encounters", "lit",
                "caught", "gone", "behind", "slowest", "closest", "caught");
    int encounters = 0, lit = 0, caught = 0;
    double slowest = 0.0, closest = 1e9;
    for (size_t i = 0; i < results.size(); ++i) {
        const StandResult& r = results[i];
        std::printf("  %-20s %10d %6d %6d %6d %7d %8.2fs %7.2fm %6.2fm %s\n", kStands[i].Piece,
                    r.Encounters, r.Lit, r.Caught, r.Gone, r.FromBehind, r.SlowestLight,
                    r.ClosestLit, r.CatchDistance, r.Problem.c_str());
        encounters += r.Encounters;
        slowest = std::max(slowest, r.SlowestLight);
        if (r.Lit > 0) {
            closest = std::min(closest, r.ClosestLit);
        }
        lit += r.Lit;
        caught += r.Caught;
    }
    if (lit > 0) {
        std::printf("  %-20s %10d %6d %6d %21.2fs %7.2fm\n", "all", encounters, lit, caught,
                    slowest, closest);
    } else {
        std::printf("  %-20s %10d %6d %6d\n", "all", encounters, lit, caught);
    }
    std::fflush(stdout);
}

class ReactingPlayer : public testing::TestWithParam<Setting> {};

TEST_P(ReactingPlayer, LightsHerBeforeSheReachesHimInNineOfTenEncountersAtEveryStand) {
    const std::vector<StandResult> results = PlayEveryStand(GetParam(), true);
    PrintTable("reacting player", GetParam(), results);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(kStands[i].Piece);
        const StandResult& r = results[i];
        EXPECT_TRUE(r.Problem.empty()) << r.Problem;
        EXPECT_EQ(r.Encounters, kEncountersPerStand);
        EXPECT_GE(r.Lit, 9) << r.Lit << " of " << r.Encounters << " lit, " << r.Caught << " caught";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerModel, ReactingPlayer,
                         testing::Values(Setting{60, 1280, 720}, Setting{30, 1280, 720},
                                         Setting{60, 2400, 1080}, Setting{30, 540, 1200}),
                         [](const testing::TestParamInfo<Setting>& info) {
                             const Setting& s = info.param;
                             return "At" + std::to_string(s.Fps) + "FpsOn" +
                                    std::to_string(s.Width) + "x" + std::to_string(s.Height);
                         });

TEST(IdlePlayer, IsCaughtAtEveryStand) {
    const Setting setting{60, 1280, 720};
    const std::vector<StandResult> results = PlayEveryStand(setting, false);
    PrintTable("player who does nothing", setting, results);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(kStands[i].Piece);
        EXPECT_TRUE(results[i].Problem.empty()) << results[i].Problem;
        EXPECT_EQ(results[i].Encounters, 1);
        EXPECT_EQ(results[i].Caught, 1) << "she reaches a player who does nothing in her stay";
    }
}

}  // namespace
