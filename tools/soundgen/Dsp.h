#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Small building blocks for the sound recipes: a seeded noise source, RBJ biquads, a plain
// reverb, envelopes and the loop/level helpers every recipe ends with.
namespace SoundGen {

inline constexpr int SampleRate = 44100;
inline constexpr double Pi = 3.14159265358979323846;
inline constexpr double TwoPi = 2.0 * Pi;

using Samples = std::vector<float>;

/// Deterministic noise: the same seed gives the same sound on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Uniform in [-1, 1): white noise.
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    std::uint64_t _state;
};

/// Second-order filter (Robert Bristow-Johnson's cookbook forms). Coefficients may be changed
/// every sample for sweeps and moving formants; the state carries over.
class Biquad {
public:
    void LowPass(double freq, double q);
    void HighPass(double freq, double q);
    /// Band-pass with 0 dB at the centre, so parallel formant banks keep their levels.
    void BandPass(double freq, double q);
    float Process(float x);

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// A small room: four damped combs into two all-passes (Schroeder's design).
class Reverb {
public:
    /// size scales the delay lengths (1 is a living room), damping in [0, 1).
    Reverb(double size, double feedback, double damping);
    float Process(float x);

private:
    struct Line {
        std::vector<float> Buffer;
        std::size_t Index = 0;
        float Filter = 0;
    };
    std::vector<Line> _combs;
    std::vector<Line> _allpasses;
    double _feedback;
    double _damping;
};

/// Seconds to samples.
inline std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(seconds * SampleRate + 0.5);
}

/// Linear attack, exponential decay with time constant tau, 0 before start.
double Strike(double t, double attack, double tau);
/// 0 → 1 → 0 raised-cosine window over [0, length).
double Hann(double t, double length);
/// Linear interpolation between a and b.
inline double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

/// Adds a decaying sine (a struck resonance) starting at start seconds.
void AddMode(Samples& out, double start, double freq, double tau, double amplitude,
             double phase = 0.0);
/// Adds a short noise burst shaped by a band-pass, the core of every click and knock.
void AddNoiseBurst(Samples& out, Rng& rng, double start, double tau, double freq, double q,
                   double amplitude);

/// For loops whose content rings over the end: adds what lies past loopFrames onto the start
/// and cuts there, as if the loop had already been playing.
void FoldTail(Samples& s, std::size_t loopFrames);
/// For steady textures rendered longer than the loop: blends the overhang into the start with
/// an equal-power fade, so the last sample runs into the first without a seam.
void CrossfadeLoop(Samples& s, std::size_t loopFrames);
/// Scales so the largest sample sits at peakDb below full scale.
void NormalizePeak(Samples& s, double peakDb);
/// Runs every sample through a filter, in place.
template <typename Filter>
void Apply(Samples& s, Filter& filter) {
    for (float& x : s) {
        x = filter.Process(x);
    }
}

}  // namespace SoundGen
