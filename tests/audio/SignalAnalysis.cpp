/*
 * Turns a sound file, or interleaved floats in memory, into one mono buffer and measures level,
 * timing, pitch and spectrum on it. The readers differ in their source and in the fold they hand
 * to Folded, which builds the buffer frame by frame. Functions that take a range in seconds
 * convert it with Index, so a range beyond the sound shrinks and an empty one reads 0. Spectrum
 * takes the whole buffer: its constructor gathers bin powers through Fft and its queries read
 * those.
 */
#include "tests/audio/SignalAnalysis.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace AudioTest {

namespace {

// Truncates to a sample index and clamps it: at 44100 Hz, 0.5 s gives 22050, a negative time gives
// 0, and a time past the end gives Mono.size(), valid as an exclusive end.
size_t Index(const Sound& s, double seconds) {
    const double i = std::max(0.0, seconds) * s.SampleRate;
    return std::min(s.Mono.size(), static_cast<size_t>(i));
}

// In-place radix-2 transform. The size must be a power of two, because the loops halve and double
// their way through it.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        // Here j is i with its bits reversed: for n = 8, 1 pairs with 4 and 3 with 6. Without the
        // test a pair would be swapped twice and end up unchanged.
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

namespace {

// Folds each frame's channels of `interleaved` into one sample with `fold`.
template <class Fold>
Sound Folded(std::span<const float> interleaved, int channels, int rate, Fold fold) {
    Sound sound;
    sound.SampleRate = rate;
    sound.Channels = channels;
    if (channels <= 0) {
        return sound;
    }
    const auto width = static_cast<size_t>(channels);
    // Whole frames only: 7 floats in stereo give 3 samples and the odd float is dropped.
    sound.Mono.resize(interleaved.size() / width);
    for (size_t f = 0; f < sound.Mono.size(); ++f) {
        sound.Mono[f] = fold(&interleaved[f * width], channels);
    }
    return sound;
}

float Average(const float* frame, int channels) {
    float sum = 0.0f;
    for (int c = 0; c < channels; ++c) {
        sum += frame[c];
    }
    return sum / static_cast<float>(channels);
}

auto Pick(int channel) {
    return [channel](const float* frame, int channels) {
        return channel >= 0 && channel < channels ? frame[channel] : 0.0f;
    };
}

// Reads the file and folds each frame's channels into one sample with `fold`.
template <class Fold>
Sound ReadFolded(const std::string& path, Fold fold) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return {};
    }
    std::vector<float> interleaved(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // The read may deliver fewer frames than the header promised; untrimmed, the zeros left at the
    // end would count as sound and lower an Rms.
    interleaved.resize(static_cast<size_t>(std::max<sf_count_t>(frames, 0) * info.channels));
    Sound sound = Folded(interleaved, info.channels, info.samplerate, fold);
    sound.Format = info.format;
    return sound;
}

}  // namespace

Sound ReadSound(const std::string& path) {
    return ReadFolded(path, Average);
}

Sound ReadChannel(const std::string& path, int channel) {
    return ReadFolded(path, Pick(channel));
}

Sound FromInterleaved(std::span<const float> interleaved, int channels, int rate) {
    return Folded(interleaved, channels, rate, Average);
}

Sound ChannelOf(std::span<const float> interleaved, int channels, int rate, int channel) {
    return Folded(interleaved, channels, rate, Pick(channel));
}

double Rms(const Sound& s, double from, double to) {
    const size_t a = Index(s, from), b = Index(s, to);
    if (b <= a) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) {
        sum += double(s.Mono[i]) * s.Mono[i];
    }
    return std::sqrt(sum / double(b - a));
}

double Peak(const Sound& s) {
    double peak = 0.0;
    for (float x : s.Mono) {
        peak = std::max(peak, double(std::fabs(x)));
    }
    return peak;
}

double FirstAbove(const Sound& s, double threshold) {
    for (size_t i = 0; i < s.Mono.size(); ++i) {
        if (std::fabs(s.Mono[i]) > threshold) {
            return double(i) / s.SampleRate;
        }
    }
    return -1.0;
}

double ZeroCrossingFrequency(const Sound& s, double from, double to) {
    const size_t a = Index(s, from), b = Index(s, to);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i) {
        if (s.Mono[i - 1] < 0.0f && s.Mono[i] >= 0.0f) {
            // Interpolate where the crossing lies between the two samples.
            const double frac = -s.Mono[i - 1] / double(s.Mono[i] - s.Mono[i - 1]);
            const double at = double(i - 1) + frac;
            // The first crossing just starts the measure, so crossings counts whole periods: 11
            // rising crossings are 10 periods, and 10 periods over 1000 samples at 44100 Hz give
            // 441 Hz.
            if (first < 0.0) {
                first = at;
            } else {
                ++crossings;
            }
            last = at;
        }
    }
    if (crossings == 0) {
        return 0.0;
    }
    return crossings * s.SampleRate / (last - first);
}

double ToneLevel(const Sound& s, double freq, double from, double to) {
    const size_t a = Index(s, from), b = Index(s, to);
    if (b <= a) {
        return 0.0;
    }
    const double w = 2.0 * std::numbers::pi * freq / s.SampleRate;
    std::complex<double> acc(0.0);
    for (size_t i = a; i < b; ++i) {
        // Correlates with a phasor at freq. A sine of amplitude A sums to about A * n / 2 over n
        // samples, hence the factor 2 below. No window is applied, so a range that cuts a period
        // short reads less exactly.
        acc += double(s.Mono[i]) * std::polar(1.0, -w * double(i - a));
    }
    const double amplitude = 2.0 * std::abs(acc) / double(b - a);
    return amplitude * amplitude / 2.0;
}

Spectrum::Spectrum(const Sound& s) {
    constexpr size_t N = 4096;
    _power.assign(N / 2, 0.0);
    _binHz = double(s.SampleRate) / N;
    std::vector<std::complex<double>> frame(N);
    // Frames overlap by half, which evens out the window's fading at their edges, and the last
    // ones are padded with zeros. Powers are added up, so a longer sound has larger bins.
    for (size_t start = 0; start < s.Mono.size(); start += N / 2) {
        for (size_t i = 0; i < N; ++i) {
            const double x = start + i < s.Mono.size() ? s.Mono[start + i] : 0.0;
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (N - 1));
            frame[i] = x * window;
        }
        Fft(frame);
        for (size_t k = 0; k < N / 2; ++k) {
            _power[k] += std::norm(frame[k]);
        }
    }
}

double Spectrum::Fraction(double lo, double hi) const {
    double in = 0.0, total = 0.0;
    // Bin 0 is left out so a constant offset does not weigh in. A bin counts whole by its centre,
    // and the half-open test keeps adjoining bands from sharing one.
    for (size_t k = 1; k < _power.size(); ++k) {
        const double f = k * _binHz;
        total += _power[k];
        if (f >= lo && f < hi) {
            in += _power[k];
        }
    }
    return total > 0.0 ? in / total : 0.0;
}

double Spectrum::Centroid() const {
    double weighted = 0.0, total = 0.0;
    for (size_t k = 1; k < _power.size(); ++k) {
        weighted += k * _binHz * _power[k];
        total += _power[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

double Spectrum::PeakFrequency() const {
    // Among equal bins the first wins, so silence reads as one bin width, not 0.
    const auto it = std::max_element(_power.begin() + 1, _power.end());
    return double(it - _power.begin()) * _binHz;
}

double Spectrum::Energy(double lo, double hi) const {
    double energy = 0.0;
    for (size_t k = 1; k < _power.size(); ++k) {
        // Bin k reaches half a bin either side of its centre. With 10 Hz bins, bin 3 covers 25 to
        // 35 Hz, so a band from 30 to 100 Hz takes half its power.
        const double from = (double(k) - 0.5) * _binHz;
        const double to = (double(k) + 0.5) * _binHz;
        const double inside = std::min(to, hi) - std::max(from, lo);
        if (inside > 0.0) {
            energy += _power[k] * inside / _binHz;
        }
    }
    return energy;
}

std::vector<double> ThirdOctaveCentres() {
    std::vector<double> centres;
    // Steps of a tenth of a decade: k = -16 gives 25.12 Hz and k = 13 gives 19952.6 Hz, 30 bands
    // in all.
    for (int k = -16; k <= 13; ++k) {
        centres.push_back(1000.0 * std::pow(10.0, k / 10.0));
    }
    return centres;
}

}  // namespace AudioTest
