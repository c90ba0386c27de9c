// The ghost's noise over the picture, drawn by the executable in a window, at full render scale
// and below it: while she is there, a new noise picture shows every tenth of a second over most
// of the screen, and little else changes the standing player's view in between.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

#include "tests/app/DrivenGame.h"

namespace {

/// The share of pixels whose color differs between two screenshots of the same size.
double ChangedShare(const std::string& first, const std::string& second) {
    int width = 0;
    int height = 0;
    int otherWidth = 0;
    int otherHeight = 0;
    int channels = 0;
    unsigned char* a = stbi_load(first.c_str(), &width, &height, &channels, 3);
    unsigned char* b = stbi_load(second.c_str(), &otherWidth, &otherHeight, &channels, 3);
    double share = -1.0;
    if (a != nullptr && b != nullptr && width == otherWidth && height == otherHeight) {
        long changed = 0;
        for (long i = 0; i < static_cast<long>(width) * height; ++i) {
            changed += a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] ||
                       a[3 * i + 2] != b[3 * i + 2];
        }
        share = static_cast<double>(changed) / (static_cast<double>(width) * height);
    } else {
        ADD_FAILURE() << "cannot compare " << first << " and " << second;
    }
    stbi_image_free(a);
    stbi_image_free(b);
    return share;
}

TEST(NoiseOverlayRun, ANewNoisePictureShowsEveryTenthOfASecondAtEveryRenderScale) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display to draw in";
    }
    const std::string root =
        (std::filesystem::temp_directory_path() / ("grimhalde-noise-" + std::to_string(getpid())))
            .string();
    for (const char* quality : {"1", "0.5"}) {
        SCOPED_TRACE(std::string("render quality ") + quality);
        const std::string folder = root + "/" + quality;
        std::filesystem::create_directories(folder);
        // She comes 8 to 9 s after the mansion opens, 3 m to his left, out of his view.
        GrimhaldeTest::DrivenGame game({"--fixed-dt", "0.02", "--no-pacing", "--window", "320x180",
                                        "--seed", "5", "--data-dir", folder + "/data", "--set",
                                        "ConnectivityCheckConfig._address=http://127.0.0.1:9/",
                                        "--set", "GrimhaldeConfig._minAppearanceTime=1", "--set",
                                        "GrimhaldeConfig._maxAppearanceTime=2"},
                                       folder + "/game.log");
        // Another test's window may take the display's focus during the walk in, which pauses
        // play and hides the torch's button: play on before it is pressed.
        game.Send(std::string("option RenderQuality ") + quality +
                  "\noption NoticeSeen on\nwait 0.5\nclick PlayButton\nwait 4\n"
                  "focus gained\nclick-if-shown ContinueButton\n"
                  "click FlashlightButton\nteleport 0 1 5\nface 0 1.6 9\nwait 2.5\n");
        bool on = false;
        for (int frame = 0; frame < 1000 && !on; ++frame) {
            // Another test's window may take the display's focus, which pauses play: play on.
            game.Send("focus gained\nclick-if-shown ContinueButton\nframes 1\n");
            const nlohmann::json dump = game.Dump(true);
            on = dump.is_object() && dump["game"]["overlay"].is_object() &&
                 dump["game"]["overlay"]["active"] == true;
        }
        ASSERT_TRUE(on) << "her noise never came";
        // Eleven frames of 0.02 s: two tenths, so two new pictures, whatever the phase. Another
        // test's window taking the display's focus pauses play: such a series is taken again.
        constexpr int kShots = 11;
        bool undisturbed = false;
        for (int attempt = 0; attempt < 4 && !undisturbed; ++attempt) {
            undisturbed = true;
            for (int shot = 0; shot < kShots; ++shot) {
                game.Send("focus gained\nclick-if-shown ContinueButton\nscreenshot " + folder +
                          "/noise-" + std::to_string(shot) + ".png\nframes 1\n");
                const nlohmann::json dump = game.Dump(true);
                undisturbed = undisturbed && dump.is_object() && dump["timeScale"] == 1.0 &&
                              dump["game"]["applicationFocus"] == true &&
                              dump["game"]["hud"]["pauseScreen"] == false;
            }
        }
        ASSERT_TRUE(undisturbed) << "play was paused in every series";
        const nlohmann::json after = game.Dump(true);
        EXPECT_EQ(after["game"]["overlay"]["active"], true);
        EXPECT_EQ(after["game"]["ghost"]["state"], "Present");
        game.Send("quit\n");
        game.CloseInput();
        EXPECT_EQ(game.Wait(), 0);
        int newPictures = 0;
        for (int shot = 1; shot < kShots; ++shot) {
            const double share =
                ChangedShare(folder + "/noise-" + std::to_string(shot - 1) + ".png",
                             folder + "/noise-" + std::to_string(shot) + ".png");
            if (share > 0.3) {
                ++newPictures;
            } else {
                EXPECT_LT(share, 0.1) << "frame " << shot << ": a partial change";
            }
        }
        EXPECT_EQ(newPictures, 2) << "a new picture every tenth of a second, seen over the screen";
    }
    std::filesystem::remove_all(root);
}

}  // namespace
