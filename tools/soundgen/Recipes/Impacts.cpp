// Struck and rubbed things: wood, metal, plastic. Each is a few damped resonances excited by
// short noise bursts, the way a real knock rings the body it hits.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

namespace {

// A knock on a wooden board: a low body thump, a few plank modes and a dull contact noise.
void AddWoodKnock(Samples& out, Rng& rng, double start, double amplitude, double pitch) {
    const double body = 95.0 * pitch * rng.Range(0.9, 1.1);
    AddMode(out, start, body, 0.04, 0.5 * amplitude, rng.Range(0, TwoPi));
    AddMode(out, start, body * 2.13, 0.035, 0.55 * amplitude, rng.Range(0, TwoPi));
    AddMode(out, start, 460.0 * pitch * rng.Range(0.9, 1.1), 0.022, 0.35 * amplitude);
    AddMode(out, start, 1020.0 * pitch * rng.Range(0.9, 1.1), 0.012, 0.18 * amplitude);
    AddNoiseBurst(out, rng, start, 0.006, 700.0 * pitch, 0.8, 1.4 * amplitude);
}

// A small metal part hitting another: bright, inharmonic, ringing a little.
void AddMetalClack(Samples& out, Rng& rng, double start, double amplitude) {
    AddNoiseBurst(out, rng, start, 0.003, rng.Range(2800, 3600), 3.0, 1.2 * amplitude);
    // Each draw is its own statement: the order of a call's arguments is left open, and the
    // sound must come out the same from every compiler. The phase is drawn before the pitch.
    const struct {
        double Low, High, Decay, Level;
    } modes[] = {{1250, 1400, 0.025, 0.35}, {2600, 2900, 0.02, 0.3}, {3900, 4300, 0.015, 0.25}};
    for (const auto& mode : modes) {
        const double phase = rng.Range(0, TwoPi);
        const double freq = rng.Range(mode.Low, mode.High);
        AddMode(out, start, freq, mode.Decay, mode.Level * amplitude, phase);
    }
}

void Lowpass(Samples& s, double freq) {
    Biquad a;
    a.LowPass(freq, 0.707);
    Apply(s, a);
}

}  // namespace

Samples FootstepWood(Rng& rng, int variant) {
    Samples out(Frames(0.42), 0.0f);
    const double pitch = 1.0 + 0.06 * (variant - 2.5);
    // Heel, then the ball of the foot; the gap and balance differ per step.
    AddWoodKnock(out, rng, 0.004, 1.0, pitch);
    const double ballLevel = rng.Range(0.35, 0.55);
    const double ballStart = rng.Range(0.055, 0.085);
    AddWoodKnock(out, rng, ballStart, ballLevel, pitch * 1.08);
    // Grit under the sole scuffing the boards.
    Biquad scuff;
    scuff.BandPass(rng.Range(1500, 2200), 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        out[i] += 0.12f * scuff.Process(rng.Noise() * static_cast<float>(Hann(t - 0.01, 0.09)));
    }
    if (variant == 3) {
        // This board gives a faint creak under the weight.
        AddMode(out, 0.09, 310.0, 0.06, 0.12, 0.0);
    }
    Lowpass(out, 4500.0);
    return out;
}

Samples DoorOpenCreak(Rng& rng) {
    const double length = 2.3;
    Samples excitation(Frames(length), 0.0f);
    // Stick-slip friction in the hinge: a train of tiny slips whose rate wanders as the door
    // speeds up and slows, which the ear hears as the creak's pitch.
    double phase = 0.0;
    for (size_t i = 0; i < excitation.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double progress = t / length;
        const double rate = 60.0 +
                            300.0 * std::pow(std::sin(Pi * std::min(1.0, progress * 1.15)), 2.0) +
                            60.0 * std::sin(TwoPi * 1.3 * t) + 25.0 * std::sin(TwoPi * 3.1 * t);
        phase += rate * rng.Range(0.9, 1.1) / SampleRate;
        if (phase >= 1.0) {
            phase -= 1.0;
            excitation[i] += static_cast<float>(rng.Range(0.6, 1.0));
        }
        const double env = std::min(1.0, t / 0.15) * std::min(1.0, (length - t) / 0.4);
        excitation[i] =
            static_cast<float>(excitation[i] * env * (0.8 + 0.2 * std::sin(TwoPi * 2.2 * t)));
        excitation[i] += static_cast<float>(0.01 * env * rng.Noise());
    }
    // The door leaf and frame resonate the slips.
    Samples out(excitation.size(), 0.0f);
    const double freqs[] = {540.0, 1180.0, 2350.0, 3600.0};
    const double qs[] = {3.0, 4.0, 5.0, 4.0};
    const double gains[] = {1.0, 0.8, 0.55, 0.3};
    for (int k = 0; k < 4; ++k) {
        Biquad band;
        band.BandPass(freqs[k], qs[k]);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(gains[k]) * band.Process(excitation[i]);
        }
    }
    AddMetalClack(out, rng, 0.01, 0.08);  // the latch letting go
    Reverb room(0.8, 0.6, 0.4);
    for (float& x : out) {
        x += 0.25f * room.Process(x);
    }
    return out;
}

Samples DoorCloseThud(Rng& rng) {
    Samples out(Frames(1.2), 0.0f);
    // A heavy leaf slamming into its frame: low body modes and a dull contact burst.
    AddMode(out, 0.005, 58.0, 0.22, 1.0, 0.0);
    AddMode(out, 0.005, 88.0, 0.14, 0.7, 0.3);
    AddMode(out, 0.005, 131.0, 0.09, 0.45, 0.9);
    AddMode(out, 0.005, 235.0, 0.05, 0.25, 0.2);
    AddNoiseBurst(out, rng, 0.003, 0.02, 180.0, 0.7, 2.0);
    Lowpass(out, 700.0);
    Samples latch(out.size(), 0.0f);
    AddMetalClack(latch, rng, 0.02, 0.05);
    Reverb room(1.0, 0.55, 0.6);
    for (size_t i = 0; i < out.size(); ++i) {
        const float dry = out[i] + latch[i];
        out[i] = dry + 0.2f * room.Process(dry);
    }
    return out;
}

Samples DoorLockedRattle(Rng& rng) {
    Samples out(Frames(0.85), 0.0f);
    // Three tugs at the handle: each one clacks the latch against the keeper, and the
    // door knocks in its frame; the second clack bounces back.
    for (double start : {0.0, 0.19, 0.36}) {
        const double amp = rng.Range(0.75, 1.0);
        AddMetalClack(out, rng, start + 0.005, amp);
        AddMetalClack(out, rng, start + rng.Range(0.025, 0.04), amp * 0.55);
        AddWoodKnock(out, rng, start + 0.008, amp * 0.6, 1.4);
    }
    Reverb room(0.7, 0.5, 0.5);
    for (float& x : out) {
        x += 0.15f * room.Process(x);
    }
    return out;
}

Samples KeyPickup(Rng& rng) {
    Samples out(Frames(0.8), 0.0f);
    // A ring of old keys jingling as it is lifted: a few quick strikes of small, thin metal.
    const double partials[] = {2150.0, 3120.0, 4580.0, 6070.0, 7350.0};
    double start = 0.01;
    for (int strike = 0; strike < 5; ++strike) {
        const double amp = strike == 0 ? 1.0 : rng.Range(0.4, 0.8);
        const double detune = rng.Range(0.92, 1.08);
        for (int p = 0; p < 5; ++p) {
            // One draw a statement, phase first, so that every compiler draws alike.
            const double phase = rng.Range(0, TwoPi);
            const double decay = rng.Range(0.06, 0.2) / (1.0 + 0.3 * p);
            const double freq = partials[p] * detune * rng.Range(0.99, 1.01);
            AddMode(out, start, freq, decay, amp * (0.5 / (1.0 + 0.5 * p)), phase);
        }
        AddNoiseBurst(out, rng, start, 0.002, 5000.0, 2.0, 0.4 * amp);
        start += rng.Range(0.035, 0.08);
    }
    // A soft two-note chime under the metal tells the player the key is now theirs.
    AddMode(out, 0.03, 1318.5, 0.25, 0.12, 0.0);
    AddMode(out, 0.13, 1975.5, 0.3, 0.1, 0.0);
    return out;
}

Samples UnlockClick(Rng& rng) {
    Samples out(Frames(0.35), 0.0f);
    // The key turning the tumblers, a short scrape, then the bolt snapping back.
    AddMetalClack(out, rng, 0.005, 0.5);
    Biquad scrape;
    scrape.BandPass(3200.0, 2.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        out[i] += 0.2f * scrape.Process(rng.Noise() * static_cast<float>(Hann(t - 0.03, 0.07)));
    }
    AddMetalClack(out, rng, 0.12, 1.0);
    AddMode(out, 0.12, 190.0, 0.03, 0.5, 0.0);
    AddMode(out, 0.12, 930.0, 0.02, 0.3, 0.0);
    return out;
}

Samples FlashlightClick(Rng& rng) {
    Samples out(Frames(0.12), 0.0f);
    // A plastic slide switch: a sharp snap and the spring settling a moment later.
    AddNoiseBurst(out, rng, 0.002, 0.0015, 3000.0, 1.5, 1.5);
    AddMode(out, 0.002, 2650.0, 0.006, 0.6, 0.0);
    AddMode(out, 0.002, 4300.0, 0.004, 0.4, 0.0);
    AddMode(out, 0.002, 1250.0, 0.008, 0.3, 0.0);
    AddNoiseBurst(out, rng, 0.037, 0.001, 3800.0, 1.5, 0.5);
    AddMode(out, 0.037, 2900.0, 0.004, 0.2, 0.0);
    return out;
}

Samples PuzzlePieceInsert(Rng& rng) {
    Samples out(Frames(0.6), 0.0f);
    // The wooden piece slides along its slot, then seats with a solid knock and settles.
    Biquad slide;
    slide.BandPass(1600.0, 1.5);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double env = t < 0.19 ? (t / 0.19) * (0.7 + 0.3 * rng.Uniform()) : 0.0;
        out[i] += 0.35f * slide.Process(rng.Noise() * static_cast<float>(env));
    }
    AddWoodKnock(out, rng, 0.2, 1.0, 2.2);
    AddNoiseBurst(out, rng, 0.2, 0.002, 2500.0, 2.0, 0.5);
    AddWoodKnock(out, rng, 0.262, 0.25, 2.4);
    return out;
}

Samples UiClick(Rng& rng) {
    Samples out(Frames(0.06), 0.0f);
    // Clean and short so it never masks the game: a tick and its octave.
    AddMode(out, 0.001, 1800.0, 0.007, 1.0, 0.0);
    AddMode(out, 0.001, 3600.0, 0.004, 0.35, 0.0);
    AddNoiseBurst(out, rng, 0.001, 0.0008, 4000.0, 1.0, 0.3);
    return out;
}

Samples BearVanish(Rng& rng) {
    const double length = 1.8;
    Samples out(Frames(length), 0.0f);
    // A soft pop as the toy is gone...
    AddMode(out, 0.0, 120.0, 0.06, 0.8, 0.0);
    AddNoiseBurst(out, rng, 0.0, 0.015, 900.0, 1.0, 1.5);
    // ...the air rushing into where it was, a band of noise sweeping up and fading...
    Biquad sweep;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        sweep.BandPass(400.0 * std::pow(10.0, std::min(t / 1.1, 1.0)), 3.0);
        const double env = Strike(t - 0.02, 0.35, 0.35);
        out[i] += static_cast<float>(0.5 * env) * sweep.Process(rng.Noise());
    }
    // ...and a cold shimmer of falling bell tones.
    for (int voice = 0; voice < 4; ++voice) {
        const double from = 1800.0 * std::pow(1.19, voice);
        const double delay = 0.05 + 0.09 * voice;
        double phase = 0.0;
        double modPhase = 0.0;
        for (size_t i = Frames(delay); i < out.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate - delay;
            const double freq = from * std::pow(0.3, std::min(t / 1.3, 1.0));
            modPhase += TwoPi * freq * 1.41 / SampleRate;
            phase += TwoPi * freq / SampleRate;
            const double tremolo = 0.7 + 0.3 * std::sin(TwoPi * 7.0 * t + voice);
            const double env = Strike(t, 0.05, 0.45) * tremolo;
            out[i] += static_cast<float>(0.12 * env * std::sin(phase + 0.7 * std::sin(modPhase)));
        }
    }
    Reverb hall(1.6, 0.75, 0.3);
    for (float& x : out) {
        x += 0.35f * hall.Process(x);
    }
    return out;
}

}  // namespace SoundGen
