#include <string>

#include <gtest/gtest.h>

#include "app/FrameTimes.h"

namespace {

using Grimhalde::FrameTimes;

size_t Count(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

// The percentile comes from the histogram to its bin's width (0.01 ms below 50 ms), the mean
// and the longest frame exactly.
TEST(FrameTimesTest, TheSummaryReadsTheHistogramToItsBinWidth) {
    FrameTimes times;
    EXPECT_EQ(times.Summary(), "");
    for (int k = 1; k <= 40; ++k) {
        times.Record(k + 0.005, k == 1, "Mansion");
    }
    times.Record(900.0, false, "Mansion");
    const std::string summary = times.Summary();
    EXPECT_NE(summary.find("41 frames"), std::string::npos) << summary;
    EXPECT_NE(summary.find("p99 40.01 ms"), std::string::npos) << summary;
    EXPECT_NE(summary.find("longest 900.00 ms"), std::string::npos) << summary;
    EXPECT_NE(summary.find("longest scene opening 1.00 ms (Mansion)"), std::string::npos)
        << summary;
    for (const double ms : {-1.0, 0.0, 49.999, 50.0, 1999.5, 2000.0, 1e12}) {
        EXPECT_LT(FrameTimes::BinOf(ms), FrameTimes::BinOf(1e300) + 1) << ms;
        EXPECT_GE(FrameTimes::BinTop(FrameTimes::BinOf(ms)), std::min(ms, 2001.0)) << ms;
    }
}

// A long run (many laps in one process) keeps the same few kilobytes: frames only count into
// bins, and only the latest openings are named.
TEST(FrameTimesTest, ALongRunKeepsItsSizeAndNamesOnlyTheLatestOpenings) {
    FrameTimes times;
    for (int frame = 0; frame < 2'000'000; ++frame) {
        times.Record(frame % 1000 == 0 ? 30.0 : 4.0, frame % 1000 == 0, "Scene");
    }
    EXPECT_NE(times.Summary().find("2000000 frames"), std::string::npos) << times.Summary();
    const std::string openings = times.Openings();
    EXPECT_EQ(Count(openings, " Scene "), FrameTimes::kMaxOpenings);
    EXPECT_NE(openings.find("(1936 earlier ones)"), std::string::npos) << openings.substr(0, 120);
}

}  // namespace
