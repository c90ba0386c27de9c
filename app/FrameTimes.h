#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Grimhalde {

/// How long the game's frames took to make (work only, not the wait that paces them), for the
/// summary the log gets at quit: the figures the performance checks compare. Its memory is fixed
/// however long the game runs: frames go into a histogram (0.01 ms steps to 50 ms, 1 ms steps
/// to 2 s, one bin beyond), and only the last kMaxOpenings scene openings are named.
class FrameTimes {
public:
    /// `opensScene` marks the frame that completed a scene load.
    void Record(double milliseconds, bool opensScene, const std::string& sceneName);
    /// One line: frame count, mean, 99th percentile and the longest frame, and the longest frame
    /// that opened a scene. Empty before the first frame.
    std::string Summary() const;
    /// One line naming every scene opened, in order, with its opening frame and the longest of
    /// the frames that followed it while it settled (kSettlingFrames). Empty when none opened.
    std::string Openings() const;

    /// Frames after an opening that still count as the switch: the first draws of a scene's
    /// textures and programs land there.
    static constexpr int kSettlingFrames = 30;
    /// Scene openings named in Openings(); earlier ones are counted.
    static constexpr std::size_t kMaxOpenings = 64;
    /// The bin a frame of `milliseconds` falls in, and the upper edge of bin `bin`.
    static std::size_t BinOf(double milliseconds);
    static double BinTop(std::size_t bin);

private:
    struct Opening {
        std::string Scene;
        double Frame = 0.0;
        double LongestAfter = 0.0;
        int FramesAfter = 0;
    };

    static constexpr std::size_t kFineBins = 5000;    // 0.01 ms each, to 50 ms
    static constexpr std::size_t kCoarseBins = 1950;  // 1 ms each, to 2000 ms
    std::array<uint32_t, kFineBins + kCoarseBins + 1> _bins{};
    uint64_t _count = 0;
    double _sum = 0.0;
    double _longest = 0.0;
    std::vector<Opening> _openings;  // the last kMaxOpenings, oldest first
    uint64_t _openingsDropped = 0;
    double _longestOpening = 0.0;
    std::string _longestOpeningScene;
};

}  // namespace Grimhalde
