// Photosensitivity: the frames from the catch to the death scene, drawn by the executable and
// counted for flashes as the general rule counts them: a flash is a pair of opposing changes of
// relative luminance of at least a tenth of full white, the darker state below 0.8, over a large
// part of the screen (the whole picture, or any quarter of it); at most three in any one second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "tests/app/DrivenGame.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kFramesPerSecond = 50;

float Linear(unsigned char value) {
    const float c = static_cast<float>(value) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// Mean relative luminance of the whole picture and of its four quarters.
std::vector<float> RegionLuminance(const std::string& png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        ADD_FAILURE() << "cannot read " << png;
        return {};
    }
    std::vector<double> sums(5, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = pixels + 3 * (y * width + x);
            const double l = 0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]);
            sums[0] += l;
            sums[1 + (y * 2 / height) * 2 + (x * 2 / width)] += l;
        }
    }
    stbi_image_free(pixels);
    const double count = static_cast<double>(width) * height;
    return {static_cast<float>(sums[0] / count), static_cast<float>(sums[1] * 4 / count),
            static_cast<float>(sums[2] * 4 / count), static_cast<float>(sums[3] * 4 / count),
            static_cast<float>(sums[4] * 4 / count)};
}

/// The most flashes of `series` (one value a frame) in any one second.
int MostFlashesInASecond(const std::vector<float>& series) {
    // The frames at which a change of at least 0.1 from the last turning point completes.
    std::vector<int> changes;
    float anchor = series.empty() ? 0.0f : series.front();
    int direction = 0;
    for (size_t i = 1; i < series.size(); ++i) {
        const float delta = series[i] - anchor;
        const int sign = delta > 0.0f ? 1 : -1;
        if (std::abs(delta) >= 0.1f && std::min(series[i], anchor) < 0.8f && sign != direction) {
            changes.push_back(static_cast<int>(i));
            direction = sign;
            anchor = series[i];
        } else if ((direction > 0 && series[i] > anchor) || (direction < 0 && series[i] < anchor)) {
            anchor = series[i];  // the change goes on: its turning point moves with it
        } else if (direction == 0 && std::abs(delta) < 0.1f) {
            anchor = series[i];
        }
    }
    int most = 0;
    for (size_t first = 0; first < changes.size(); ++first) {
        size_t last = first;
        while (last + 1 < changes.size() && changes[last + 1] - changes[first] < kFramesPerSecond) {
            ++last;
        }
        most = std::max(most, static_cast<int>(last - first + 1) / 2);
    }
    return most;
}

struct Measured {
    int Frames = 0;
    int MostFlashes = 0;
    float Darkest = 1.0f;    // the whole picture's mean relative luminance
    float Brightest = 0.0f;  // in any quarter
};

/// Plays a catch (the ghost brought soon, the torch off, the player looking away) and counts the
/// flashes of the frames from the catch until the death scene.
Measured MeasureTheCatch(bool reduceEffects, const std::string& folder) {
    std::filesystem::create_directories(folder);
    GrimhaldeTest::DrivenGame game(
        {"--fixed-dt", "0.02", "--no-pacing", "--window", "320x180", "--seed", "5", "--data-dir",
         folder + "/data", "--set", "ConnectivityCheckConfig._address=http://127.0.0.1:9/", "--set",
         "GrimhaldeConfig._minAppearanceTime=1", "--set", "GrimhaldeConfig._maxAppearanceTime=2"},
        folder + "/game.log");
    game.Send(std::string("option ReduceEffects ") + (reduceEffects ? "on" : "off") +
              "\nwait 0.5\noption NoticeSeen on\nclick PlayButton\nwait 4\n"
              "click FlashlightButton\nteleport 0 1 5\nface 0 1.6 9\n");
    bool caught = false;
    for (int frame = 0; frame < 60 * kFramesPerSecond && !caught; ++frame) {
        // Another test's window may take the display's focus, which pauses play: play on.
        game.Send("focus gained\nclick-if-shown ContinueButton\nframes 1\n");
        const nlohmann::json dump = game.Dump(true);
        caught = dump.is_object() && dump["game"]["ghost"].is_object() &&
                 dump["game"]["ghost"]["state"] == "Caught";
    }
    EXPECT_TRUE(caught) << "she never caught him";
    Measured measured;
    std::vector<std::vector<float>> regions(5);
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        const std::string shot = folder + "/catch-" + std::to_string(frame) + ".png";
        game.Send("screenshot " + shot + "\nframes 1\n");
        const nlohmann::json dump = game.Dump(true);
        if (!dump.is_object() || dump["activeScene"] != "Mansion") {
            break;
        }
        const std::vector<float> luminance = RegionLuminance(shot);
        if (!luminance.empty()) {
            measured.Darkest = std::min(measured.Darkest, luminance[0]);
            measured.Brightest =
                std::max(measured.Brightest, *std::max_element(luminance.begin(), luminance.end()));
        }
        for (size_t r = 0; r < luminance.size(); ++r) {
            regions[r].push_back(luminance[r]);
        }
        ++measured.Frames;
    }
    for (const std::vector<float>& series : regions) {
        measured.MostFlashes = std::max(measured.MostFlashes, MostFlashesInASecond(series));
    }
    game.Send("quit\n");
    game.CloseInput();
    game.Wait();
    return measured;
}

TEST(FlashCount, TheRuleCountsOpposingChangesOfATenthPerSecond) {
    std::vector<float> steady(100, 0.3f);
    EXPECT_EQ(MostFlashesInASecond(steady), 0);
    std::vector<float> strobe;
    for (int i = 0; i < 100; ++i) {
        strobe.push_back(i % 4 < 2 ? 0.05f : 0.6f);  // 12.5 flashes a second
    }
    EXPECT_GE(MostFlashesInASecond(strobe), 12);
    std::vector<float> faint;
    for (int i = 0; i < 100; ++i) {
        faint.push_back(i % 4 < 2 ? 0.30f : 0.35f);
    }
    EXPECT_EQ(MostFlashesInASecond(faint), 0) << "changes under a tenth are no flash";
    std::vector<float> slow(100, 0.05f);
    std::fill(slow.begin() + 20, slow.begin() + 45, 0.6f);
    EXPECT_EQ(MostFlashesInASecond(slow), 1) << "one light, one dark again: one flash";
}

// The catch's sweep as it stands, and with reduce effects on, which must keep to the rule.
TEST(CatchFlashes, WithReduceEffectsTheCatchKeepsToThreeFlashesASecond) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display to draw in";
    }
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("grimhalde-flashes-" + std::to_string(getpid())))
            .string();
    const Measured standard = MeasureTheCatch(false, folder + "/standard");
    const Measured reduced = MeasureTheCatch(true, folder + "/reduced");
    std::cout << "catch, default: " << standard.MostFlashes << " flashes in the worst second over "
              << standard.Frames << " frames; reduce effects: " << reduced.MostFlashes << " over "
              << reduced.Frames << " frames; relative luminance " << standard.Darkest
              << " (darkest picture) to " << standard.Brightest << " (brightest quarter)\n";
    RecordProperty("DefaultFlashes", standard.MostFlashes);
    RecordProperty("ReducedFlashes", reduced.MostFlashes);
    EXPECT_GT(standard.Frames, 30) << "the catch lasts 1.3 s before the death scene";
    EXPECT_GT(reduced.Frames, 30);
    EXPECT_LE(reduced.MostFlashes, 3);
    std::filesystem::remove_all(folder);
}

}  // namespace
