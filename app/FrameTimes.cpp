#include "app/FrameTimes.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace Grimhalde {

void FrameTimes::Record(double milliseconds, bool opensScene, const std::string& sceneName) {
    _frames.push_back(milliseconds);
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

}  // namespace Grimhalde
