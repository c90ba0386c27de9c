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

private:
    std::vector<double> _frames;
    double _longestOpening = 0.0;
    std::string _longestOpeningScene;
};

}  // namespace Grimhalde
