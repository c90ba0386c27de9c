#pragma once

#include "tests/audio/SignalAnalysis.h"

// Stretches of a loopback mix between two moments of a test. A call is heard from the very
// sample it was made at; a change of gain still glides over one mixing piece (a frame of at
// most 10 ms here) and the resampler's filter spans a few samples, so windows keep clear of
// both by Margin.
namespace AudioTest {

inline constexpr double Silent = 1e-4;
inline constexpr double Margin = 0.015;

struct Window {
    double From, To;
};

/// The stretch of the mix between seconds a and b, margins taken off.
inline Window Between(double a, double b) {
    return {a + Margin, b - Margin};
}

inline double Rms(const Sound& s, const Window& w) {
    return Rms(s, w.From, w.To);
}

}  // namespace AudioTest
