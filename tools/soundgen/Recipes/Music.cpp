// The old record on the radio and the house's low drone. Both loop: the music folds its ringing
// tails over the loop point, the noise layers cross-fade, and every slow modulation completes
// a whole number of cycles per loop.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

namespace {

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

struct Note {
    double Beat;   // start, in beats from the loop start
    double Beats;  // length, in beats
    double Midi;
};

// A slow waltz in A minor, eight bars of three beats: Am Am Dm E7 Am F E7 Am.
constexpr Note Melody[] = {
    {0, 1.5, 69},    {1.5, 0.5, 71}, {2, 1, 72},  {3, 2, 76},  {5, 1, 74},  {6, 1.5, 77},
    {7.5, 0.5, 76},  {8, 1, 74},     {9, 1, 76},  {10, 1, 68}, {11, 1, 71}, {12, 1.5, 72},
    {13.5, 0.5, 71}, {14, 1, 69},    {15, 1, 69}, {16, 1, 72}, {17, 1, 77}, {18, 1.5, 76},
    {19.5, 0.5, 74}, {20, 1, 71},    {21, 3, 69},
};
constexpr double BassRoot[] = {45, 40, 50, 40, 45, 41, 40, 45};
constexpr double Chords[][3] = {{60, 64, 69}, {60, 64, 69}, {62, 65, 69}, {62, 64, 68},
                                {60, 64, 69}, {60, 65, 69}, {62, 64, 68}, {60, 64, 69}};

// Piano-like: a few partials, the upper ones dying first, with a felt-hammer attack.
void AddPluck(Samples& out, double start, double freq, double amplitude, double tau,
              double wow(double)) {
    const size_t first = Frames(start);
    const size_t last = std::min(out.size(), first + Frames(tau * 6.0));
    double phase[6] = {};
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleRate;
        const double abs = static_cast<double>(i) / SampleRate;
        const double f = freq * wow(abs);
        double y = 0.0;
        for (int k = 0; k < 6; ++k) {
            phase[k] += TwoPi * f * (k + 1) * (1.0 + 0.0008 * k * k) / SampleRate;
            y += std::sin(phase[k]) * std::exp(-t * (1.0 + 0.8 * k) / tau) / (1.0 + k);
        }
        out[i] += static_cast<float>(amplitude * std::min(1.0, t / 0.004) * y);
    }
}

// Violin-like melody: a band-limited saw with delayed vibrato and a soft bow attack.
void AddBowed(Samples& out, double start, double seconds, double freq, double amplitude,
              double wow(double)) {
    const size_t first = Frames(start);
    const size_t last = std::min(out.size(), first + Frames(seconds + 0.25));
    double phase = 0.0;
    const int harmonics = 12;
    for (size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / SampleRate;
        const double abs = static_cast<double>(i) / SampleRate;
        const double vibrato = 1.0 + 0.006 * std::min(1.0, t / 0.3) * std::sin(TwoPi * 5.5 * t);
        phase += TwoPi * freq * vibrato * wow(abs) / SampleRate;
        double y = 0.0;
        for (int k = 1; k <= harmonics; ++k) {
            y += std::sin(phase * k) / k;
        }
        const double env = std::min(1.0, t / 0.06) *
                           (t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.06)) *
                           (0.85 + 0.15 * std::exp(-t / 0.2));
        out[i] += static_cast<float>(amplitude * env * y);
    }
}

constexpr double RecordLoopSeconds = 12.0;  // 8 bars of 3 beats at 120 beats per minute

// The turntable's slow speed wobble: 16 turns per loop (80 rpm), so it closes on itself.
double Wow(double t) {
    return 1.0 + 0.0025 * std::sin(TwoPi * 16.0 * t / RecordLoopSeconds);
}

}  // namespace

Samples RadioMusicLoop(Rng& rng) {
    const double beat = 0.5;
    const size_t loop = Frames(RecordLoopSeconds);
    Samples music(loop + Frames(2.0), 0.0f);
    for (const Note& note : Melody) {
        AddBowed(music, note.Beat * beat, note.Beats * beat * 0.95, MidiToHz(note.Midi), 0.28, Wow);
    }
    for (int bar = 0; bar < 8; ++bar) {
        const double barStart = bar * 3 * beat;
        // Oom-pah-pah: the bass on one, the chord on two and three.
        AddPluck(music, barStart, MidiToHz(BassRoot[bar]), 0.5, 0.5, Wow);
        for (int b = 1; b <= 2; ++b) {
            for (double midi : Chords[bar]) {
                AddPluck(music, barStart + b * beat, MidiToHz(midi), 0.13, 0.3, Wow);
            }
        }
    }
    // The gramophone horn: nothing below ~250 Hz or above ~3.5 kHz survives, with a nasal bump.
    Biquad hp1, hp2, lp1, lp2, lp3, horn;
    hp1.HighPass(250.0, 0.7);
    hp2.HighPass(250.0, 0.7);
    lp1.LowPass(3500.0, 0.7);
    lp2.LowPass(3500.0, 0.9);
    lp3.LowPass(4000.0, 0.6);
    horn.BandPass(1500.0, 1.2);
    for (float& x : music) {
        const float banded = lp3.Process(lp2.Process(lp1.Process(hp2.Process(hp1.Process(x)))));
        x = banded + 0.6f * horn.Process(banded);
    }
    // Crackle: dust in the groove, sparse pops of random size, plus a tick once per turn.
    Samples crackle(music.size(), 0.0f);
    for (size_t i = 0; i < loop; ++i) {
        if (rng.Uniform() < 35.0 / SampleRate) {
            const double size = std::pow(rng.Uniform(), 3.0);
            crackle[i] += static_cast<float>((rng.Uniform() < 0.5 ? -1.0 : 1.0) * (0.1 + size));
        }
    }
    for (int turn = 0; turn < 16; ++turn) {
        crackle[Frames(turn * RecordLoopSeconds / 16.0 + 0.31)] += 0.5f;
    }
    Biquad crackleBand;
    crackleBand.BandPass(2200.0, 0.8);
    for (float& x : crackle) {
        x = crackleBand.Process(x) * 1.2f;
    }
    for (size_t i = 0; i < music.size(); ++i) {
        music[i] += crackle[i];
    }
    FoldTail(music, loop);
    // Surface hiss, steady, so it cross-fades rather than folds.
    Samples hiss(loop + Frames(0.5), 0.0f);
    Biquad hissLow, hissHigh;
    hissLow.LowPass(5000.0, 0.7);
    hissHigh.HighPass(1200.0, 0.7);
    for (float& x : hiss) {
        x = 0.035f * hissHigh.Process(hissLow.Process(rng.Noise()));
    }
    CrossfadeLoop(hiss, loop);
    for (size_t i = 0; i < loop; ++i) {
        music[i] += hiss[i];
    }
    return music;
}

Samples AmbientDroneLoop(Rng& rng) {
    const double seconds = 12.0;
    const size_t loop = Frames(seconds);
    // Whole cycles per loop, so every partial meets itself at the loop point.
    auto cyclic = [seconds](double hz) { return std::round(hz * seconds) / seconds; };
    struct Partial {
        double Hz, Amp, LfoCycles, LfoDepth;
    };
    const Partial partials[] = {
        {cyclic(41.2), 1.0, 1, 0.2}, {cyclic(43.7), 0.55, 2, 0.5},  {cyclic(55.0), 0.45, 3, 0.6},
        {cyclic(82.4), 0.3, 1, 0.7}, {cyclic(110.0), 0.12, 5, 0.8}, {cyclic(123.5), 0.08, 4, 0.9},
    };
    Samples out(loop, 0.0f);
    for (size_t i = 0; i < loop; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double y = 0.0;
        for (const Partial& p : partials) {
            const double lfo =
                1.0 - p.LfoDepth * 0.5 * (1.0 + std::sin(TwoPi * p.LfoCycles * t / seconds + p.Hz));
            y += p.Amp * lfo * std::sin(TwoPi * p.Hz * t);
        }
        out[i] = static_cast<float>(y);
    }
    // The house itself: a rumble of low-passed noise, breathing slowly.
    Samples rumble(loop + Frames(1.0), 0.0f);
    Biquad low1, low2;
    low1.LowPass(90.0, 0.7);
    low2.LowPass(110.0, 0.7);
    for (size_t i = 0; i < rumble.size(); ++i) {
        rumble[i] = 6.0f * low2.Process(low1.Process(rng.Noise()));
    }
    CrossfadeLoop(rumble, loop);
    for (size_t i = 0; i < loop; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double breathe = 0.7 + 0.3 * std::sin(TwoPi * 2.0 * t / seconds);
        out[i] += static_cast<float>(breathe) * rumble[i];
    }
    return out;
}

}  // namespace SoundGen
