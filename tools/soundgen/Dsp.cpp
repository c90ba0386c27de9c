/*
 * Synthesizes sounds by adding decaying sines and filtered noise into sample buffers, then trims
 * and levels the result. Noise from the generator is shaped by an envelope, band-passed and mixed
 * into a buffer the caller has already sized; whatever would run past its end is dropped. The
 * filters and the reverb keep state between calls, so each signal needs its own object, fed in
 * time order. Levelling belongs after looping, because folding and crossfading change the peak.
 */
#include "tools/soundgen/Dsp.h"

#include <algorithm>
#include <cmath>

namespace SoundGen {

double Rng::Uniform() {
    // splitmix64: good enough for audio noise, identical everywhere.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53, so the result
    // stays below 1.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

struct Rbj {
    double w0, cosw, alpha;
};

Rbj Prepare(double freq, double q) {
    // The upper limit, 19845 Hz, stays under half the sample rate, which keeps the sine and so
    // alpha positive and the filter stable. The floor on q prevents a division by zero.
    const double f = std::clamp(freq, 10.0, SampleRate * 0.45);
    const double w0 = TwoPi * f / SampleRate;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * std::max(q, 0.05))};
}

}  // namespace

void Biquad::LowPass(double freq, double q) {
    const Rbj r = Prepare(freq, q);
    const double a0 = 1.0 + r.alpha;
    _b0 = (1.0 - r.cosw) / 2.0 / a0;
    _b1 = (1.0 - r.cosw) / a0;
    _b2 = _b0;
    _a1 = -2.0 * r.cosw / a0;
    _a2 = (1.0 - r.alpha) / a0;
}

void Biquad::HighPass(double freq, double q) {
    const Rbj r = Prepare(freq, q);
    const double a0 = 1.0 + r.alpha;
    _b0 = (1.0 + r.cosw) / 2.0 / a0;
    _b1 = -(1.0 + r.cosw) / a0;
    _b2 = _b0;
    _a1 = -2.0 * r.cosw / a0;
    _a2 = (1.0 - r.alpha) / a0;
}

void Biquad::BandPass(double freq, double q) {
    const Rbj r = Prepare(freq, q);
    const double a0 = 1.0 + r.alpha;
    _b0 = r.alpha / a0;
    _b1 = 0.0;
    _b2 = -r.alpha / a0;
    _a1 = -2.0 * r.cosw / a0;
    _a2 = (1.0 - r.alpha) / a0;
}

float Biquad::Process(float x) {
    // The history holds plain inputs and outputs, not values scaled by coefficients, so it stays
    // valid when the coefficients change between samples.
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

Reverb::Reverb(double size, double feedback, double damping)
    : _feedback(feedback), _damping(damping) {
    // Mutually prime lengths so the echoes do not pile up into a pitch.
    for (int length : {1557, 1617, 1491, 1422}) {
        // The extra sample keeps the buffer from being empty, which the index wrap relies on. A
        // size of 0.6 turns 1557 into 934 + 1 = 935 samples.
        _combs.push_back({std::vector<float>(static_cast<size_t>(length * size) + 1), 0, 0});
    }
    for (int length : {556, 441}) {
        _allpasses.push_back({std::vector<float>(static_cast<size_t>(length * size) + 1), 0, 0});
    }
}

float Reverb::Process(float x) {
    float sum = 0.0f;
    for (Line& comb : _combs) {
        const float delayed = comb.Buffer[comb.Index];
        // A one-pole low-pass inside the feedback path: every pass round the comb loses more
        // treble, so high echoes die first.
        comb.Filter = static_cast<float>(delayed * (1.0 - _damping) + comb.Filter * _damping);
        comb.Buffer[comb.Index] = static_cast<float>(x + comb.Filter * _feedback);
        comb.Index = (comb.Index + 1) % comb.Buffer.size();
        sum += delayed;
    }
    float y = sum * 0.25f;
    for (Line& ap : _allpasses) {
        const float delayed = ap.Buffer[ap.Index];
        const float input = y;
        ap.Buffer[ap.Index] = input + delayed * 0.5f;
        ap.Index = (ap.Index + 1) % ap.Buffer.size();
        y = delayed - input;
    }
    return y;
}

double Strike(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    // An attack of 0 never enters this branch, so the division is never by zero.
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / tau);
}

double Hann(double t, double length) {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    return 0.5 - 0.5 * std::cos(TwoPi * t / length);
}

void AddMode(Samples& out, double start, double freq, double tau, double amplitude, double phase) {
    const size_t first = Frames(start);
    // After nine time constants the sine is down to about 0.0001 of its level. A start beyond the
    // buffer leaves last below first, and nothing is added.
    const size_t last = std::min(out.size(), first + Frames(tau * 9.0));
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleRate;
        // A 1 ms attack keeps the onset from clicking harder than intended.
        out[i] += static_cast<float>(amplitude * Strike(t, 0.001, tau) *
                                     std::sin(TwoPi * freq * t + phase));
    }
}

void AddNoiseBurst(Samples& out, Rng& rng, double start, double tau, double freq, double q,
                   double amplitude) {
    Biquad filter;
    filter.BandPass(freq, q);
    const size_t first = Frames(start);
    // The envelope is cut to zero at 8 tau; the remaining tau plus 20 ms lets the filter ring out.
    const size_t last = std::min(out.size(), first + Frames(tau * 9.0 + 0.02));
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleRate;
        const double env = t < tau * 8.0 ? Strike(t, 0.0005, tau) : 0.0;
        out[i] +=
            static_cast<float>(amplitude) * filter.Process(rng.Noise() * static_cast<float>(env));
    }
}

void FoldTail(Samples& s, size_t loopFrames) {
    for (size_t i = loopFrames; i < s.size(); ++i) {
        // The modulo wraps tails longer than one loop: with 100 loop frames, sample 250 lands on
        // 50. loopFrames must not be 0 here.
        s[(i - loopFrames) % loopFrames] += s[i];
    }
    s.resize(loopFrames);
}

void CrossfadeLoop(Samples& s, size_t loopFrames) {
    // Needs at least loopFrames samples, as the unsigned difference would wrap, and an overhang no
    // longer than the loop, or the fade is cut off midway.
    const size_t fade = s.size() - loopFrames;
    for (size_t i = 0; i < fade; ++i) {
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double in = std::sin(0.5 * Pi * t);
        const double out = std::cos(0.5 * Pi * t);
        s[i] = static_cast<float>(s[i] * in + s[loopFrames + i] * out);
    }
    s.resize(loopFrames);
}

void NormalizePeak(Samples& s, double peakDb) {
    float peak = 0.0f;
    for (float x : s) {
        peak = std::max(peak, std::fabs(x));
    }
    if (peak <= 0.0f) {
        return;
    }
    // peakDb is negative for levels below full scale: -6 with a peak of 0.25 gives 0.501 / 0.25, a
    // gain of about 2.
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& x : s) {
        x *= gain;
    }
}

}  // namespace SoundGen
