// The old valve radio's own noises, beside its music (Music.cpp) and its laugh (Voices.cpp).
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

Samples RadioSwitch(Rng& rng) {
    Samples out(Frames(0.45), 0.0f);
    // A stiff bakelite knob: the detent's two clicks...
    AddNoiseBurst(out, rng, 0.002, 0.003, 3200.0, 2.0, 1.2);
    AddMode(out, 0.002, 1900.0, 0.01, 0.45, 0.0);
    AddNoiseBurst(out, rng, 0.03, 0.002, 4300.0, 2.5, 0.8);
    AddMode(out, 0.03, 2650.0, 0.008, 0.3, 0.0);
    // ...the speaker cone's thump as the current comes or goes...
    AddMode(out, 0.032, 85.0, 0.05, 0.6, 0.0);
    // ...and the valves crackling for a moment, thinning out.
    Biquad dust;
    dust.BandPass(2200.0, 1.2);
    for (size_t i = Frames(0.035); i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double density = 0.004 * std::exp(-(t - 0.035) / 0.09);
        const float pop = rng.Uniform() < density ? rng.Noise() * 3.0f : 0.0f;
        out[i] +=
            0.5f * dust.Process(pop + 0.03f * static_cast<float>(std::exp(-(t - 0.035) / 0.06)) *
                                          rng.Noise());
    }
    return out;
}

}  // namespace SoundGen
