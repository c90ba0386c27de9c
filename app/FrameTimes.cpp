/*
 * Collects the length of each game frame and turns the figures into two log lines. Record runs
 * once per frame and keeps every length, and also tracks scene openings with the frames right
 * after them. Summary and Openings only read what Record stored, so they can be called at any
 * time.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace Grimhalde {

void FrameTimes::Record(double milliseconds, bool opensScene, const std::string& sceneName) {
    _frames.push_back(milliseconds);
    if (opensScene) {
        _openings.push_back({sceneName, milliseconds, 0.0, 0});
    } else if (!_openings.empty() && _openings.back().FramesAfter < kSettlingFrames) {
        // Only the newest opening collects settling frames. A scene opened before the previous one
        // used up its 30 frames ends that count early.
        Opening& last = _openings.back();
        last.LongestAfter = std::max(last.LongestAfter, milliseconds);
        ++last.FramesAfter;
    }
    // On a tie the later scene is named.
    if (opensScene && milliseconds >= _longestOpening) {
        _longestOpening = milliseconds;
        _longestOpeningScene = sceneName;
    }
}

std::string FrameTimes::Summary() const {
    if (_frames.empty()) {
        return {};
    }
    std::vector<double> sorted = _frames;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // The index is rounded down: with 10 frames 0.99 * 9 = 8.91 gives index 8, the second longest.
    // A single frame gives index 0.
    const double p99 =
        sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    std::string line = fmt::format(
        "frame times: {} frames, mean {:.2f} ms ({:.1f} fps), p99 {:.2f} ms, "
        "longest {:.2f} ms",
        sorted.size(), mean, mean > 0.0 ? 1000.0 / mean : 0.0, p99, sorted.back());
    if (!_longestOpeningScene.empty()) {
        line += fmt::format("; longest scene opening {:.2f} ms ({})", _longestOpening,
                            _longestOpeningScene);
    }
    return line;
}

std::string FrameTimes::Openings() const {
    if (_openings.empty()) {
        return {};
    }
    std::string line = "scene openings (opening frame / longest of the next frames):";
    double longest = 0.0;
    for (const Opening& opening : _openings) {
        line +=
            fmt::format(" {} {:.1f}/{:.1f}", opening.Scene, opening.Frame, opening.LongestAfter);
        longest = std::max({longest, opening.Frame, opening.LongestAfter});
    }
    line += fmt::format("; longest {:.1f} ms", longest);
    return line;
}

}  // namespace Grimhalde
