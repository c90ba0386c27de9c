// The main menu's first frame builds what it draws and leaves the rest to the frames after it,
// which build them all; and the mansion's first frames, the torch switched on in the first,
// look the same whether the player pressed Play at once or stayed a while in the menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include <stb/stb_image.h>

#include "tests/app/DrivenGame.h"

namespace {

/// Shares of the pixels of `first` whose largest channel difference from `second` is above
/// `tolerance` (1 when either picture cannot be read or their sizes differ), and `first`'s mean.
struct PictureDistance {
    double ShareOff = 1.0;
    double FirstMean = 0.0;
};

PictureDistance Distance(const std::string& first, const std::string& second, int tolerance) {
    PictureDistance distance;
    int width[2] = {0, 0};
    int height[2] = {0, 0};
    int channels = 0;
    unsigned char* pictures[2] = {stbi_load(first.c_str(), &width[0], &height[0], &channels, 3),
                                  stbi_load(second.c_str(), &width[1], &height[1], &channels, 3)};
    if (pictures[0] != nullptr && pictures[1] != nullptr && width[0] == width[1] &&
        height[0] == height[1]) {
        const std::size_t values = static_cast<std::size_t>(width[0]) * height[0] * 3;
        std::size_t off = 0;
        double sum = 0.0;
        for (std::size_t i = 0; i < values; i += 3) {
            bool far = false;
            for (std::size_t c = i; c < i + 3; ++c) {
                far = far || std::abs(pictures[0][c] - pictures[1][c]) > tolerance;
                sum += pictures[0][c];
            }
            off += far ? 1 : 0;
        }
        distance.ShareOff = static_cast<double>(off) / static_cast<double>(values / 3);
        distance.FirstMean = sum / static_cast<double>(values);
    }
    stbi_image_free(pictures[0]);
    stbi_image_free(pictures[1]);
    return distance;
}

class FirstFramesRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display to draw in";
        }
        _folder = (std::filesystem::temp_directory_path() /
                   ("grimhalde-first-frames-" + std::to_string(getpid())))
                      .string();
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        if (!_folder.empty() && !HasFailure()) {
            std::filesystem::remove_all(_folder);
        }
    }

    struct Run {
        long long Waiting = -1;   ///< programs not built yet as the mansion opened
        bool Undisturbed = true;  ///< no pause nor focus loss while its frames were taken
    };

    /// Stays `menuSeconds` in the menu, presses Play, switches the torch on in the mansion's
    /// first frame and takes the frames after it.
    Run Play(const std::string& name, const std::string& menuSeconds) {
        Run run;
        GrimhaldeTest::DrivenGame game({"--fixed-dt", "0.02", "--no-pacing", "--window", "480x270",
                                        "--seed", "3", "--data-dir", _folder + "/" + name, "--set",
                                        "ConnectivityCheckConfig._address=http://127.0.0.1:9/",
                                        "--set", "GrimhaldeConfig._minAppearanceTime=1000", "--set",
                                        "GrimhaldeConfig._maxAppearanceTime=1001"},
                                       _folder + "/" + name + ".log");
        game.Send("frames 3\n");
        const nlohmann::json menu = game.Dump(true);
        EXPECT_EQ(menu["activeScene"], "MainMenu") << name;
        EXPECT_GT(menu["game"]["programsWaiting"].get<long long>(), 20)
            << "the menu's first frame built what it drew and little else";
        // Another test's window may take the display's focus, which pauses play: play on.
        const std::string playOn = "focus gained\nclick-if-shown ContinueButton\n";
        game.Send("option NoticeSeen on\nwait " + menuSeconds + "\n" + playOn +
                  "click PlayButton\n");
        for (int frame = 0; frame < 600 && run.Waiting < 0; ++frame) {
            game.Send(playOn + "frames 1\n");
            const nlohmann::json dump = game.Dump(true);
            if (dump["activeScene"] == "Mansion") {
                run.Waiting = dump["game"]["programsWaiting"].get<long long>();
            }
        }
        EXPECT_GE(run.Waiting, 0) << name << ": the mansion never opened";
        game.Send(playOn + "click FlashlightButton\n");
        for (int frame = 1; frame <= kFrames; ++frame) {
            game.Send("frames 1\nscreenshot " + Shot(name, frame) + "\n");
            const nlohmann::json dump = game.Dump(true);
            run.Undisturbed = run.Undisturbed && dump.is_object() &&
                              dump["game"]["applicationFocus"] == true &&
                              dump["game"]["hud"]["pauseScreen"] == false;
        }
        game.Send("quit\n");
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0) << name;
        return run;
    }

    std::string Shot(const std::string& name, int frame) const {
        return _folder + "/" + name + "-" + std::to_string(frame) + ".png";
    }

    static constexpr int kFrames = 4;
    std::string _folder;
};

TEST_F(FirstFramesRun,
       TheMenusFirstFrameBuildsOnlyWhatItDrawsAndTheMansionOpensTheSameAtOnceOrLater) {
    // Another test's window taking the display's focus pauses play: such a pair is run again.
    Run atOnce;
    Run later;
    for (int attempt = 0; attempt < 3; ++attempt) {
        atOnce = Play("at-once", "0.5");
        // Long enough for the quiet frames to build every program.
        later = Play("after-a-while", "8");
        if (atOnce.Undisturbed && later.Undisturbed) {
            break;
        }
    }
    ASSERT_TRUE(atOnce.Undisturbed && later.Undisturbed) << "play was paused in every try";
    const long long waitingAtOnce = atOnce.Waiting;
    const long long waitingLater = later.Waiting;
    // A small window draws quickly: its quiet frames may have built everything by the time the
    // mansion opens even at once (a phone's frames leave more to its opening).
    std::cout << "programs waiting as the mansion opened: " << waitingAtOnce << " at once, "
              << waitingLater << " after a while\n";
    EXPECT_EQ(waitingLater, 0) << "the quiet frames built every program";
    for (int frame = 1; frame <= kFrames; ++frame) {
        // The dither moves a few levels with the frame's number; a skipped or wrongly drawn
        // mesh moves whole areas.
        const PictureDistance distance =
            Distance(Shot("at-once", frame), Shot("after-a-while", frame), 24);
        EXPECT_LT(distance.ShareOff, 0.01) << "frame " << frame << " in " << _folder;
        EXPECT_GT(distance.FirstMean, 3.0) << "frame " << frame << ": a picture, not black";
    }
}

}  // namespace
