#pragma once

#include <gtest/gtest.h>

#include "tests/audio/SignalAnalysis.h"

// Placing wall-clock moments in a wave-writer recording. The writer mixes in bursts of one
// update period (about 23 ms) on its own thread, so a change lands in the recording up to a
// burst or two away from its wall time; the onset used for calibration carries the same
// uncertainty. Windows keep clear of both by Margin.
namespace AudioTest {

inline constexpr double Silent = 1e-4;
inline constexpr double Margin = 0.07;

/// Where in the recording the mixer started acting on calls made at wall time `mark`, taken
/// from the first sound heard.
inline double Offset(const Sound& sound, double mark) {
    const double onset = FirstAbove(sound, 0.01);
    EXPECT_GE(onset, 0.0) << "nothing was heard at all";
    return onset - mark;
}

struct Window {
    double From, To;
};

/// The stretch of the recording between wall times a and b, margins taken off.
inline Window Between(double offset, double a, double b) {
    return {a + offset + Margin, b + offset - Margin};
}

inline double Rms(const Sound& s, const Window& w) {
    return Rms(s, w.From, w.To);
}

}  // namespace AudioTest
