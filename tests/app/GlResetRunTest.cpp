// The GL context taken away mid-play and made anew (`gl reset`, as a phone does to a game in the
// background): the game goes on drawing what it drew, at the main menu, in the mansion with the
// torch on, under her noise and on the death screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <stb/stb_image.h>

#include "tests/app/DrivenGame.h"
#include "tests/support/TextFile.h"

namespace {

struct Difference {
    bool Read = false;
    int Width = 0;
    int Height = 0;
    double Mean = 0.0;        // of every channel of every pixel, 0..255
    double ShareOver = 0.0;   // of the pixels with a channel off by more than the tolerance
    double Brightness = 0.0;  // the first picture's mean, to tell a picture from a black one
};

/// How far two screenshots are apart. The dither and the noise overlay move a few levels here
/// and there from one frame to the next; a lost texture, mesh or target moves whole areas.
Difference Compare(const std::string& first, const std::string& second, int tolerance) {
    Difference result;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, channels = 0;
    unsigned char* a = stbi_load(first.c_str(), &w1, &h1, &channels, 3);
    unsigned char* b = stbi_load(second.c_str(), &w2, &h2, &channels, 3);
    if (a != nullptr && b != nullptr && w1 == w2 && h1 == h2) {
        result.Read = true;
        result.Width = w1;
        result.Height = h1;
        const std::size_t pixels = static_cast<std::size_t>(w1) * h1;
        double sum = 0.0;
        double bright = 0.0;
        std::size_t over = 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            int largest = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(a[3 * i + c] - b[3 * i + c]);
                sum += d;
                bright += a[3 * i + c];
                largest = std::max(largest, d);
            }
            over += largest > tolerance ? 1 : 0;
        }
        result.Mean = sum / (3.0 * pixels);
        result.Brightness = bright / (3.0 * pixels);
        result.ShareOver = static_cast<double>(over) / pixels;
    }
    stbi_image_free(a);
    stbi_image_free(b);
    return result;
}

class GlResetRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display to draw in";
        }
        _folder = (std::filesystem::temp_directory_path() /
                   ("grimhalde-gl-reset-" + std::to_string(getpid())))
                      .string();
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        if (!_folder.empty() && !HasFailure()) {
            std::filesystem::remove_all(_folder);
        }
    }

    /// A screenshot of the frame drawn now, the context replaced, and one of the next frame;
    /// how far the two are apart, with the game's time held meanwhile. Another test's window
    /// may take the display's focus, which
    /// pauses play and changes the picture: such a try is made again.
    Difference AcrossAReset(GrimhaldeTest::DrivenGame& game, const std::string& moment) {
        const std::string before = _folder + "/" + moment + "-before.png";
        const std::string after = _folder + "/" + moment + "-after.png";
        Difference difference;
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Time held, so that nothing of the game's own (her noise, made anew ten times a
            // second) changes between the two frames.
            game.Send("focus gained\nclick-if-shown ContinueButton\ntimescale 0\nframes 1\n");
            const bool focusedBefore = Undisturbed(game.Dump(true));
            game.Send("screenshot " + before + "\ngl reset\nframes 1\nscreenshot " + after + "\n");
            const bool focusedAfter = Undisturbed(game.Dump(true));
            difference = Compare(before, after, kTolerance);
            if (focusedBefore && focusedAfter) {
                break;
            }
        }
        game.Send("timescale 1\n");
        std::cout << moment << ": mean difference " << difference.Mean << " of 255, "
                  << 100.0 * difference.ShareOver << " % of the pixels off by more than "
                  << kTolerance << ", brightness " << difference.Brightness << "\n";
        return difference;
    }

    /// The game has the focus and no pause screen is up.
    static bool Undisturbed(const nlohmann::json& dump) {
        if (!dump.is_object() || dump["game"]["applicationFocus"] != true) {
            return false;
        }
        const nlohmann::json& hud = dump["game"]["hud"];
        return !hud.is_object() || hud["pauseScreen"] != true;
    }

    static constexpr int kTolerance = 24;
    std::string _folder;
};

TEST_F(GlResetRun,
       TheMenuTheMansionWithTheTorchHerNoiseAndTheDeathScreenLookTheSameInTheNewContext) {
    GrimhaldeTest::DrivenGame game(
        {"--fixed-dt", "0.02", "--no-pacing", "--window", "480x270", "--seed", "5", "--data-dir",
         _folder + "/data", "--set", "ConnectivityCheckConfig._address=http://127.0.0.1:9/",
         "--set", "GrimhaldeConfig._minAppearanceTime=1", "--set",
         "GrimhaldeConfig._maxAppearanceTime=2"},
        _folder + "/game.log");
    // Another test's window may take the display's focus, which pauses play: play on.
    const std::string playOn = "focus gained\nclick-if-shown ContinueButton\n";
    game.Send("wait 0.5\noption NoticeSeen on\nframes 5\n");
    const Difference menu = AcrossAReset(game, "menu");

    // Into the mansion, the controls tutorial done with the first steps, the torch on.
    game.Send("click PlayButton\nwait 4\n" + playOn +
              "joystick 0 1 0.3\nwait 0.2\nclick FlashlightButton\nwait 0.5\n");
    const nlohmann::json mansion = game.Dump(true);
    EXPECT_EQ(mansion["activeScene"], "Mansion");
    EXPECT_EQ(mansion["game"]["flashlight"]["on"], true) << mansion.dump();
    const Difference torch = AcrossAReset(game, "mansion");

    // The torch off, the player looking away: she comes for him, and the death screen follows.
    game.Send("click FlashlightButton\nteleport 0 1 5\nface 0 1.6 9\n");
    // While she comes, her noise lies over the view: a runtime texture made anew ten times a
    // second.
    bool dead = false;
    std::optional<Difference> noise;  // set once
    for (int step = 0; step < 600 && !dead; ++step) {
        game.Send(playOn + "wait 0.1\n");
        const nlohmann::json dump = game.Dump(true);
        dead = dump.is_object() && dump["activeScene"] == "Death";
        if (!dead && !noise && dump.is_object() && dump["game"]["overlay"].is_object() &&
            dump["game"]["overlay"]["active"] == true) {
            noise = AcrossAReset(game, "noise");
        }
    }
    ASSERT_TRUE(dead) << "she never caught him";
    game.Send("wait 2\n");
    const Difference death = AcrossAReset(game, "death");
    // The game plays on in the new context: the screen's buttons still answer.
    game.Send("frames 10\n");
    EXPECT_EQ(game.Dump(true)["activeScene"], "Death");
    game.Send("quit\n");
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0);

    const std::string log = GrimhaldeTest::ReadFile(_folder + "/game.log");
    int replaced = 0;
    for (std::size_t at = log.find("A new GL context"); at != std::string::npos;
         at = log.find("A new GL context", at + 1)) {
        ++replaced;
    }
    std::cout << "the context was made anew " << replaced << " times\n";
    EXPECT_GE(replaced, 4) << "each reset made a new context";
    ASSERT_TRUE(noise.has_value()) << "her noise never showed";
    for (const Difference* d : {&menu, &torch, static_cast<const Difference*>(&*noise), &death}) {
        ASSERT_TRUE(d->Read) << "a screenshot is missing in " << _folder;
        EXPECT_GT(d->Brightness, 4.0) << "a picture, not a black screen";
        EXPECT_LT(d->Mean, 1.5);
        EXPECT_LT(d->ShareOver, 0.01);
    }
}

// A run without a window has no context to lose: the line fails, saying why, and the game goes on.
TEST(GlResetHeadless, ALineThatFindsNoContextFailsAndTheRunGoesOn) {
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("grimhalde-gl-reset-headless-" + std::to_string(getpid())))
                                   .string();
    std::filesystem::create_directories(folder);
    GrimhaldeTest::DrivenGame game(
        {"--headless", "--fixed-dt", "0.02", "--no-pacing", "--data-dir", folder + "/data", "--set",
         "ConnectivityCheckConfig._address=http://127.0.0.1:9/"},
        folder + "/game.log");
    game.Send("frames 5\n");
    const nlohmann::json before = game.Dump(true);
    game.Send("gl reset\nframes 5\n");
    const nlohmann::json after = game.Dump(true);
    ASSERT_TRUE(before.is_object() && after.is_object());
    EXPECT_GE(after["frame"].get<long long>() - before["frame"].get<long long>(), 5)
        << "the game goes on after the line";
    game.Send("quit\n");
    game.CloseInput();
    EXPECT_EQ(game.Wait(), 3) << "a failed line ends the run with status 3";
    const std::string log = GrimhaldeTest::ReadFile(folder + "/game.log");
    EXPECT_NE(log.find("no GL context in this run"), std::string::npos) << log;
    std::filesystem::remove_all(folder);
}

}  // namespace
