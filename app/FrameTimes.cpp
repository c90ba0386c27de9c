/*
 * Gathers frame durations as they come and turns them into two log lines at the end. Record puts
 * each frame into a histogram bin and running totals, and also tracks scene openings with the
 * frames just after them. Summary derives its percentile from the bins, while mean and maximum
 * come from the exact totals. Openings reports from the short list of recent openings.
 */
#include "app/FrameTimes.h"

#include <algorithm>

#include <fmt/format.h>

namespace Grimhalde {

std::size_t FrameTimes::BinOf(double milliseconds) {
    // Written as a negation so that NaN lands here too; converting NaN to an integer is undefined.
    if (!(milliseconds > 0.0)) {
        return 0;
    }
    if (milliseconds < 50.0) {
        // 16.678 ms goes to bin 1667. The min is for values just under 50, whose product can round
        // up to 5000, the first coarse bin.
        return std::min(kFineBins - 1, static_cast<std::size_t>(milliseconds * 100.0));
    }
    if (milliseconds < 2000.0) {
        return kFineBins + std::min(kCoarseBins - 1, static_cast<std::size_t>(milliseconds - 50.0));
    }
    return kFineBins + kCoarseBins;
}

// Inverse of BinOf for the upper edge: bin 1667 gives 16.68 ms, and bin 5070, where 120.7 ms
// falls, gives 121.
double FrameTimes::BinTop(std::size_t bin) {
    if (bin < kFineBins) {
        return static_cast<double>(bin + 1) / 100.0;
    }
    return 50.0 + static_cast<double>(bin - kFineBins + 1);
}

void FrameTimes::Record(double milliseconds, bool opensScene, const std::string& sceneName) {
    ++_bins[BinOf(milliseconds)];
    ++_count;
    _sum += milliseconds;
    _longest = std::max(_longest, milliseconds);
    if (opensScene) {
        if (_openings.size() == kMaxOpenings) {
            _openings.erase(_openings.begin());
            ++_openingsDropped;
        }
        // From here on, following frames count towards this opening; the one before it stops
        // collecting, even if it had fewer than 30.
        _openings.push_back({sceneName, milliseconds, 0.0, 0});
    } else if (!_openings.empty() && _openings.back().FramesAfter < kSettlingFrames) {
        Opening& last = _openings.back();
        last.LongestAfter = std::max(last.LongestAfter, milliseconds);
        ++last.FramesAfter;
    }
    // Kept apart from the list, so the record outlives dropped entries. On a tie the later scene
    // wins.
    if (opensScene && milliseconds >= _longestOpening) {
        _longestOpening = milliseconds;
        _longestOpeningScene = sceneName;
    }
}

std::string FrameTimes::Summary() const {
    if (_count == 0) {
        return {};
    }
    const double mean = _sum / static_cast<double>(_count);
    // The frame at the 99th percentile's rank, read to its bin's upper edge (never past the
    // longest frame).
    const uint64_t rank = static_cast<uint64_t>(0.99 * static_cast<double>(_count - 1));
    double p99 = _longest;
    uint64_t seen = 0;
    // Ranks count from 0: for 200 frames the rank is 197, so the loop stops at the bin holding the
    // 198th shortest frame.
    for (std::size_t bin = 0; bin < _bins.size(); ++bin) {
        seen += _bins[bin];
        if (seen > rank) {
            p99 = std::min(BinTop(bin), _longest);
            break;
        }
    }
    std::string line = fmt::format(
        "frame times: {} frames, mean {:.2f} ms ({:.1f} fps), p99 {:.2f} ms, "
        "longest {:.2f} ms",
        _count, mean, mean > 0.0 ? 1000.0 / mean : 0.0, p99, _longest);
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
    if (_openingsDropped > 0) {
        line += fmt::format(" ({} earlier ones)", _openingsDropped);
    }
    // Covers just the openings still listed, but includes their settling frames, so it can differ
    // from the longest opening in Summary.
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
