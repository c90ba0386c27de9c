#pragma once

#include <string>
#include <vector>

namespace Grimhalde {

/// How long the game's frames took to make (work only, not the wait that paces them), for the
/// summary the log gets at quit: the figures the performance checks compare.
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

private:
    struct Opening {
        std::string Scene;
        double Frame = 0.0;
        double LongestAfter = 0.0;
        int FramesAfter = 0;
    };

    std::vector<double> _frames;
    std::vector<Opening> _openings;
    double _longestOpening = 0.0;
    std::string _longestOpeningScene;
};

}  // namespace Grimhalde
