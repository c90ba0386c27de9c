// The mansion's moving furniture: drawers, the trapdoor, the cellar door and the puzzle pieces
// lifted from where they lie. Friction is a train of tiny slips through the body's resonances,
// as in the door's creak; impacts are damped modes with a contact burst.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

namespace {

// Stick-slip friction of `length` seconds whose slip rate follows `rate(progress)`, sounded
// through a body of resonances (frequency, q, gain).
template <class Rate>
Samples Creak(Rng& rng, double length, Rate rate, const double (&freqs)[4], const double (&qs)[4],
              const double (&gains)[4]) {
    Samples excitation(Frames(length), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < excitation.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        phase += rate(t / length, t) * rng.Range(0.85, 1.15) / SampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            excitation[i] += static_cast<float>(rng.Range(0.5, 1.0));
        }
        const double env = std::min(1.0, t / 0.12) * std::min(1.0, (length - t) / 0.3);
        excitation[i] = static_cast<float>(excitation[i] * env + 0.008 * env * rng.Noise());
    }
    Samples out(excitation.size(), 0.0f);
    for (int k = 0; k < 4; ++k) {
        Biquad band;
        band.BandPass(freqs[k], qs[k]);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(gains[k]) * band.Process(excitation[i]);
        }
    }
    return out;
}

void AddRoom(Samples& s, double size, double mix) {
    Reverb room(size, 0.55, 0.5);
    for (float& x : s) {
        x += static_cast<float>(mix) * room.Process(x);
    }
}

}  // namespace

Samples DrawerSlide(Rng& rng) {
    Samples out(Frames(0.7), 0.0f);
    // Wooden runners rubbing in their grooves, a little faster in the middle of the pull, then
    // the drawer knocking against its stop.
    Biquad rub;
    rub.BandPass(900.0, 1.2);
    Biquad grit;
    grit.BandPass(2600.0, 2.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double env = Hann(t - 0.02, 0.42) * (0.75 + 0.25 * std::sin(TwoPi * 23.0 * t));
        const float noise = rng.Noise() * static_cast<float>(env);
        out[i] += 0.6f * rub.Process(noise) + 0.15f * grit.Process(noise);
    }
    AddMode(out, 0.45, 150.0, 0.05, 0.5, 0.0);
    AddMode(out, 0.45, 410.0, 0.03, 0.35, 0.4);
    AddNoiseBurst(out, rng, 0.45, 0.004, 900.0, 0.9, 1.0);
    AddRoom(out, 0.6, 0.12);
    return out;
}

Samples TrapdoorCreak(Rng& rng) {
    // A heavy hatch heaved up on rusty hinges: a slow, low groan that rises as it swings, and
    // the thump of the hatch coming to rest on its stop.
    const double freqs[] = {210.0, 480.0, 1020.0, 1900.0};
    const double qs[] = {2.5, 3.5, 4.0, 4.0};
    const double gains[] = {1.0, 0.85, 0.5, 0.25};
    Samples out = Creak(
        rng, 2.6,
        [](double progress, double t) {
            return 35.0 + 170.0 * std::pow(std::sin(Pi * std::min(1.0, progress * 1.1)), 2.0) +
                   30.0 * std::sin(TwoPi * 0.9 * t);
        },
        freqs, qs, gains);
    AddMode(out, 2.3, 62.0, 0.2, 0.9, 0.0);
    AddMode(out, 2.3, 97.0, 0.12, 0.6, 0.3);
    AddNoiseBurst(out, rng, 2.3, 0.015, 220.0, 0.7, 1.5);
    AddRoom(out, 1.1, 0.25);
    return out;
}

Samples CellarDoorOpen(Rng& rng) {
    // The cellar's plank door: the latch lifts, then a short, dry creak of a door that is used
    // more often than the ones upstairs.
    const double freqs[] = {380.0, 860.0, 1700.0, 2900.0};
    const double qs[] = {3.0, 4.0, 5.0, 4.0};
    const double gains[] = {1.0, 0.75, 0.45, 0.25};
    Samples creak = Creak(
        rng, 1.4,
        [](double progress, double) {
            return 80.0 + 260.0 * std::pow(std::sin(Pi * std::min(1.0, progress * 1.2)), 2.0);
        },
        freqs, qs, gains);
    Samples out(Frames(1.6), 0.0f);
    AddNoiseBurst(out, rng, 0.005, 0.003, 3000.0, 3.0, 0.9);
    AddMode(out, 0.005, 1320.0, 0.02, 0.3, 0.0);
    AddMode(out, 0.005, 2750.0, 0.015, 0.25, 0.0);
    const size_t offset = Frames(0.12);
    for (size_t i = 0; i < creak.size() && i + offset < out.size(); ++i) {
        out[i + offset] += creak[i];
    }
    AddRoom(out, 0.9, 0.2);
    return out;
}

Samples PuzzlePiecePickup(Rng& rng) {
    Samples out(Frames(0.5), 0.0f);
    // A small carved piece lifted off wood: a light tap, a brief scrape of its edge, and a soft
    // low chime that tells the player the piece is theirs (a lower pair than the keys').
    AddMode(out, 0.005, 620.0, 0.02, 0.6, 0.0);
    AddMode(out, 0.005, 1460.0, 0.012, 0.35, 0.2);
    AddNoiseBurst(out, rng, 0.005, 0.003, 1800.0, 1.2, 0.9);
    Biquad scrape;
    scrape.BandPass(2300.0, 1.5);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        out[i] += 0.2f * scrape.Process(rng.Noise() * static_cast<float>(Hann(t - 0.03, 0.08)));
    }
    AddMode(out, 0.06, 659.3, 0.18, 0.22, 0.0);
    AddMode(out, 0.14, 987.8, 0.2, 0.18, 0.0);
    return out;
}

}  // namespace SoundGen
