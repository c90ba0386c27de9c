#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

// Measurements on mono sample buffers, for checking what the mixer and the generator produced.
namespace AudioTest {

struct Sound {
    std::vector<float> Mono;  // channels averaged
    int SampleRate = 0;
    int Channels = 0;
    int Format = 0;  // libsndfile SF_FORMAT_* bits
    double Seconds() const { return SampleRate > 0 ? double(Mono.size()) / SampleRate : 0.0; }
};

/// Reads any file libsndfile can, averaging channels. Empty Mono when it cannot.
Sound ReadSound(const std::string& path);
/// Reads one channel (0 left, 1 right) alone into Mono; silence where the file has no such one.
Sound ReadChannel(const std::string& path, int channel);
/// The same for samples in memory, `channels` to a frame (a loopback mix, say).
Sound FromInterleaved(std::span<const float> interleaved, int channels, int rate);
Sound ChannelOf(std::span<const float> interleaved, int channels, int rate, int channel);

/// A level in decibels of full scale, silence floored at -240 dB.
inline double Db(double level) {
    return 20.0 * std::log10(std::max(level, 1e-12));
}

/// Root mean square over [from, to) seconds (clamped to the buffer).
double Rms(const Sound& s, double from, double to);
/// Largest absolute sample.
double Peak(const Sound& s);
/// First time the signal's magnitude exceeds threshold, or -1.
double FirstAbove(const Sound& s, double threshold);
/// Frequency from rising zero crossings over [from, to) seconds.
double ZeroCrossingFrequency(const Sound& s, double from, double to);
/// Goertzel power at freq over [from, to), normalised so a full-scale sine gives 0.5.
double ToneLevel(const Sound& s, double freq, double from, double to);

/// The nominal third-octave centres a level meter shows, 25 Hz to 20 kHz (1 kHz · 10^(k/10)).
std::vector<double> ThirdOctaveCentres();
/// The edges of the third-octave band around `centre`.
inline double ThirdOctaveLow(double centre) {
    return centre * std::pow(10.0, -0.05);
}
inline double ThirdOctaveHigh(double centre) {
    return centre * std::pow(10.0, 0.05);
}

/// Average power spectrum (Hann-windowed 4096-point frames) and queries on it.
class Spectrum {
public:
    explicit Spectrum(const Sound& s);
    /// Share of the energy between lo and hi Hz.
    double Fraction(double lo, double hi) const;
    /// Energy-weighted mean frequency in Hz.
    double Centroid() const;
    /// Frequency of the strongest bin.
    double PeakFrequency() const;
    /// Power between lo and hi Hz, summed over the frames; a bin that straddles an edge counts
    /// by the part of it inside, so narrow bands low down still read smoothly.
    double Energy(double lo, double hi) const;

private:
    std::vector<double> _power;
    double _binHz = 0.0;
};

}  // namespace AudioTest
