// Voices: a source (white noise for whispering, a band-limited sawtooth for the vocal folds)
// shaped by formant band-passes that move from vowel to vowel.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/soundgen/Dsp.h"
#include "tools/soundgen/SoundRecipes.h"

namespace SoundGen {

namespace {

struct Vowel {
    double F1, F2, F3;
};

// Adult formant centres (Hz) of a, e, i, o, u.
constexpr std::array<Vowel, 5> Vowels = {{
    {800, 1200, 2500},
    {500, 1850, 2600},
    {320, 2300, 3000},
    {520, 880, 2500},
    {360, 720, 2400},
}};

/// Three parallel formant band-passes whose centres glide toward the current target.
class FormantBank {
public:
    explicit FormantBank(double scale = 1.0, double glide = 0.0015)
        : _scale(scale), _glide(glide) {}
    void Target(const Vowel& v) { _target = v; }
    float Process(float x) {
        if (_counter++ % 16 == 0) {
            // Move the centres a little every 16 samples: smooth enough, cheap enough.
            _now.F1 += (_target.F1 - _now.F1) * _glide * 16;
            _now.F2 += (_target.F2 - _now.F2) * _glide * 16;
            _now.F3 += (_target.F3 - _now.F3) * _glide * 16;
            _f[0].BandPass(_now.F1 * _scale, _now.F1 * _scale / 90.0);
            _f[1].BandPass(_now.F2 * _scale, _now.F2 * _scale / 120.0);
            _f[2].BandPass(_now.F3 * _scale, _now.F3 * _scale / 160.0);
        }
        return _f[0].Process(x) + 0.7f * _f[1].Process(x) + 0.4f * _f[2].Process(x);
    }

private:
    double _scale;
    double _glide;
    Vowel _target{500, 1500, 2500};
    Vowel _now{500, 1500, 2500};
    std::array<Biquad, 3> _f;
    unsigned _counter = 0;
};

/// Band-limited sawtooth (polyBLEP), the buzz of the vocal folds.
class Glottis {
public:
    float Next(double freq) {
        const double dt = freq / SampleRate;
        _phase += dt;
        if (_phase >= 1.0) {
            _phase -= 1.0;
        }
        double y = 2.0 * _phase - 1.0;
        if (_phase < dt) {
            const double t = _phase / dt;
            y -= t + t - t * t - 1.0;
        } else if (_phase > 1.0 - dt) {
            const double t = (_phase - 1.0) / dt;
            y -= t * t + t + t + 1.0;
        }
        return static_cast<float>(-y);
    }

private:
    double _phase = 0.0;
};

const Vowel& RandomVowel(Rng& rng) {
    return Vowels[static_cast<size_t>(rng.Uniform() * Vowels.size()) % Vowels.size()];
}

void AddReverb(Samples& s, double size, double feedback, float wet) {
    Reverb room(size, feedback, 0.45);
    for (float& x : s) {
        x += wet * room.Process(x);
    }
}

}  // namespace

Samples GhostVoiceLoop(Rng& rng) {
    const size_t loop = Frames(6.0);
    const size_t total = loop + Frames(0.7);
    // A whispered phrase: syllables of formant-shaped breath with "s"/"h" onsets, pauses with
    // a slow inhale, over a barely voiced moan.
    Samples whisper(total, 0.0f), hiss(total, 0.0f);
    std::vector<Vowel> targets(total, Vowels[0]);
    double t = 0.1;
    int syllable = 0;
    while (Frames(t) < total) {
        const double duration = rng.Range(0.2, 0.42);
        const Vowel& vowel = RandomVowel(rng);
        if (rng.Uniform() < 0.5) {
            const double sLen = rng.Range(0.07, 0.14);
            for (size_t i = Frames(t); i < std::min(total, Frames(t + sLen)); ++i) {
                hiss[i] = static_cast<float>(Hann(static_cast<double>(i) / SampleRate - t, sLen));
            }
            t += sLen * 0.7;
        }
        for (size_t i = Frames(t); i < std::min(total, Frames(t + duration)); ++i) {
            const double u = static_cast<double>(i) / SampleRate - t;
            whisper[i] = static_cast<float>(std::pow(Hann(u, duration), 0.6));
            targets[i] = vowel;
        }
        t += duration + rng.Range(0.03, 0.1);
        if (++syllable % 4 == 0) {
            // A pause, filled by a quiet inhale.
            const double pause = rng.Range(0.35, 0.7);
            for (size_t i = Frames(t); i < std::min(total, Frames(t + pause)); ++i) {
                const double u = static_cast<double>(i) / SampleRate - t;
                whisper[i] = static_cast<float>(0.25 * Hann(u, pause));
                targets[i] = Vowels[4];
            }
            t += pause;
        }
    }
    Samples out(total, 0.0f);
    FormantBank formants(1.1);
    FormantBank moanFormants(1.0, 0.0008);
    Biquad sibilance;
    sibilance.BandPass(6500.0, 1.6);
    Biquad air;
    air.LowPass(9000.0, 0.7);
    Biquad breath;
    breath.LowPass(3000.0, 0.7);
    Glottis folds;
    Biquad moanSoft;
    moanSoft.LowPass(1200.0, 0.7);
    for (size_t i = 0; i < total; ++i) {
        const double u = static_cast<double>(i) / SampleRate;
        formants.Target(targets[i]);
        moanFormants.Target(targets[i]);
        const float noise = rng.Noise();
        const float voiced = 2.2f * formants.Process(noise * whisper[i]) +
                             0.05f * breath.Process(noise * whisper[i]);
        const float s = 0.12f * sibilance.Process(rng.Noise() * hiss[i]);
        const double f0 = 150.0 * (1.0 + 0.05 * std::sin(TwoPi * 0.23 * u)) *
                          (1.0 + 0.01 * std::sin(TwoPi * 5.0 * u));
        const float moan = 0.02f * moanSoft.Process(moanFormants.Process(folds.Next(f0))) *
                           static_cast<float>(0.6 + 0.4 * std::sin(TwoPi * 0.5 * u));
        out[i] = air.Process(voiced + s) + moan;
    }
    AddReverb(out, 1.5, 0.78, 0.35f);
    CrossfadeLoop(out, loop);
    return out;
}

Samples GhostScream(Rng& rng) {
    const double length = 2.7;
    Samples out(Frames(length), 0.0f);
    // A high, wavering, harmonic cry: two slightly detuned voices whose harmonics are weighted
    // by a bright "aah" formant envelope, plus breath.
    struct Formant {
        double F, B, G;
    };
    const Formant envelope[] = {
        {1000, 180, 1.0}, {1650, 220, 0.8}, {3000, 350, 0.6}, {4300, 450, 0.35}};
    auto formantGain = [&](double f) {
        double g = 0.04;
        for (const Formant& fm : envelope) {
            const double d = (f - fm.F) / fm.B;
            g += fm.G / (1.0 + d * d);
        }
        return g;
    };
    auto contour = [](double t) {
        // Shoot up, hold and climb, break and fall away.
        if (t < 0.18) {
            return Lerp(520.0, 1050.0, t / 0.18);
        }
        if (t < 1.3) {
            return Lerp(1050.0, 1320.0, (t - 0.18) / 1.12);
        }
        return Lerp(1320.0, 680.0, std::min(1.0, (t - 1.3) / 1.4));
    };
    const double detune[] = {1.0, 1.043};
    const double voiceGain[] = {1.0, 0.45};
    double drift = 0.0;
    std::array<std::array<double, 16>, 2> phases{};
    Biquad breathBand;
    breathBand.BandPass(3200.0, 1.0);
    std::array<double, 16> amps{};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        drift += (rng.Range(-1.0, 1.0) - drift) * 0.0004;
        const double env = std::min(1.0, t / 0.07) * std::min(1.0, (length - t) / 0.9);
        double sample = 0.0;
        for (int v = 0; v < 2; ++v) {
            const double vibrato =
                1.0 + 0.035 * std::sin(TwoPi * (5.6 + 0.7 * v) * t + v) + 0.05 * drift;
            const double f0 = contour(t) * detune[v] * vibrato;
            for (size_t k = 0; k < amps.size(); ++k) {
                const double f = f0 * static_cast<double>(k + 1);
                if (i % 64 == 0) {
                    amps[k] = f < 14000.0 ? formantGain(f) / std::pow(k + 1.0, 0.35) : 0.0;
                }
                phases[v][k] += TwoPi * f / SampleRate;
                sample += voiceGain[v] * amps[k] * std::sin(phases[v][k]);
            }
        }
        const float breath = breathBand.Process(rng.Noise()) * 0.25f;
        out[i] = static_cast<float>(std::tanh(1.4 * env * sample * 0.5) + env * breath);
    }
    AddReverb(out, 1.4, 0.7, 0.3f);
    return out;
}

Samples Laughter(Rng& rng) {
    // A woman's laugh on a worn record played too slow through the radio's tired speaker: a
    // falling run of "ha"s and a last drawn-out one, then a breath in.
    const double slow = 0.7;  // playback speed: pitch, formants and timing all sink together
    const double length = 3.4;
    Samples out(Frames(length), 0.0f);
    // Onsets in the recording's own time, spreading as she runs out of breath.
    const double onsets[] = {0.04, 0.2, 0.35, 0.5, 0.65, 0.81, 0.99, 1.22};
    const size_t count = std::size(onsets);
    const double inhaleStart = 1.72 / slow;
    const double inhaleLength = 0.42 / slow;
    Glottis folds;
    FormantBank formants(1.17 * slow, 0.003);
    formants.Target(Vowels[0]);
    Biquad breathShape;
    breathShape.BandPass(1300.0 * slow, 0.9);
    size_t syllable = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double r = t * slow;  // where the record is
        while (syllable + 1 < count && r >= onsets[syllable + 1]) {
            ++syllable;
        }
        const double u = r - onsets[syllable];
        const bool last = syllable + 1 == count;
        const double voicedLength = last ? 0.34 : 0.1;
        const double aspiration = Hann(u, 0.05);
        const double voicing = u > 0.025 ? std::pow(Hann(u - 0.025, voicedLength), 0.6) : 0.0;
        // Each "ha" starts high and drops; the run sinks from syllable to syllable.
        const double sink = 1.0 - 0.035 * static_cast<double>(syllable);
        const double fall = 1.12 - 0.22 * std::min(1.0, u / (last ? 0.3 : 0.09));
        // The warped record: a slow wow and a little flutter bend the pitch.
        const double wow = 0.03 * std::sin(TwoPi * 0.55 * t) + 0.008 * std::sin(TwoPi * 7.0 * t);
        const double f0 = 330.0 * slow * sink * fall * (1.0 + wow);
        const double inhale = Hann(t - inhaleStart, inhaleLength);
        const float source = static_cast<float>(voicing) * folds.Next(f0) +
                             0.35f * static_cast<float>(aspiration + 0.15 * voicing) * rng.Noise();
        out[i] = formants.Process(source) +
                 0.25f * breathShape.Process(rng.Noise() * static_cast<float>(inhale));
    }
    // Overdriven, then squeezed into the little speaker's band.
    Biquad hp1, hp2, lp1, lp2, cone;
    hp1.HighPass(300.0, 0.7);
    hp2.HighPass(300.0, 0.7);
    lp1.LowPass(3200.0, 0.7);
    lp2.LowPass(3400.0, 0.8);
    cone.BandPass(1100.0, 1.4);
    NormalizePeak(out, 0.0);
    for (float& x : out) {
        const float driven = static_cast<float>(std::tanh(4.0 * x) / std::tanh(4.0));
        const float banded = lp2.Process(lp1.Process(hp2.Process(hp1.Process(driven))));
        x = banded + 0.5f * cone.Process(banded);
    }
    AddReverb(out, 1.3, 0.65, 0.25f);
    return out;
}

Samples GhostRoomVoices(Rng& rng) {
    const size_t loop = Frames(8.0);
    const size_t total = loop + Frames(0.8);
    // Three people talking in the next room: phrases of voiced syllables with falling
    // intonation, heard through a closed door that keeps only the low murmur.
    Samples out(total, 0.0f);
    const double baseF0[] = {108.0, 196.0, 140.0};
    const double gain[] = {1.0, 0.7, 0.85};
    for (int speaker = 0; speaker < 3; ++speaker) {
        Samples amp(total, 0.0f);
        Samples pitch(total, 0.0f);
        std::vector<Vowel> targets(total, Vowels[0]);
        double t = rng.Range(0.0, 1.2);
        while (Frames(t) < total) {
            const double phrase = rng.Range(0.9, 2.4);
            double s = t;
            while (s < t + phrase) {
                const double syl = rng.Range(0.13, 0.28);
                const Vowel& vowel = RandomVowel(rng);
                const double accent = rng.Uniform() < 0.3 ? 1.15 : 1.0;
                for (size_t i = Frames(s); i < std::min(total, Frames(s + syl)); ++i) {
                    const double u = static_cast<double>(i) / SampleRate;
                    amp[i] = static_cast<float>(std::pow(Hann(u - s, syl), 0.7) * accent);
                    pitch[i] = static_cast<float>(baseF0[speaker] * accent *
                                                  Lerp(1.15, 0.88, (u - t) / phrase));
                    targets[i] = vowel;
                }
                s += syl + rng.Range(0.0, 0.05);
            }
            t = s + rng.Range(0.4, 1.4);
        }
        Glottis folds;
        FormantBank formants(speaker == 1 ? 1.15 : 1.0, 0.003);
        float lastPitch = static_cast<float>(baseF0[speaker]);
        for (size_t i = 0; i < total; ++i) {
            if (pitch[i] > 0.0f) {
                lastPitch = pitch[i];
            }
            formants.Target(targets[i]);
            const float source = folds.Next(lastPitch) + 0.1f * rng.Noise();
            out[i] += static_cast<float>(gain[speaker]) * formants.Process(source * amp[i]);
        }
    }
    // The door: two low-passes and the hollow resonance of the room behind it.
    Biquad door1, door2, hollow;
    door1.LowPass(420.0, 0.7);
    door2.LowPass(520.0, 0.6);
    hollow.BandPass(140.0, 2.0);
    for (float& x : out) {
        const float muffled = door2.Process(door1.Process(x));
        x = muffled + 0.5f * hollow.Process(muffled);
    }
    AddReverb(out, 1.2, 0.6, 0.3f);
    CrossfadeLoop(out, loop);
    return out;
}

Samples PlayerCaught(Rng& rng) {
    const double length = 2.2;
    Samples out(Frames(length), 0.0f);
    // The sting when the ghost gets you: a sub-bass hit, a dissonant brass-like cluster and a
    // screech climbing over it.
    const double cluster[] = {130.8, 138.6, 185.0, 392.0, 554.4};
    std::array<Glottis, 5> saws;
    double boomPhase = 0.0, screechPhase = 0.0, screechMod = 0.0;
    Biquad clusterTone;
    clusterTone.LowPass(2500.0, 0.9);
    Biquad hit;
    hit.LowPass(3000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double boomFreq = 40.0 + 45.0 * std::exp(-t / 0.12);
        boomPhase += TwoPi * boomFreq / SampleRate;
        const double boom = 1.0 * Strike(t, 0.004, 0.45) * std::sin(boomPhase);
        double stab = 0.0;
        for (size_t k = 0; k < saws.size(); ++k) {
            stab += saws[k].Next(cluster[k] * (1.0 + 0.004 * std::sin(TwoPi * (4.0 + k) * t)));
        }
        const double stabEnv = Strike(t, 0.01, 0.7) * (0.8 + 0.2 * std::sin(TwoPi * 9.0 * t));
        const double screechFreq = 900.0 * std::pow(2.6, std::min(t / 1.2, 1.0));
        screechMod += TwoPi * screechFreq * 0.5 / SampleRate;
        screechPhase += TwoPi * screechFreq / SampleRate;
        const double screech = 0.22 * Strike(t - 0.08, 0.25, 0.6) *
                               std::sin(screechPhase + 2.5 * std::sin(screechMod));
        const double noise = hit.Process(rng.Noise()) * Strike(t, 0.002, 0.08);
        out[i] = static_cast<float>(
            std::tanh(1.3 * (boom + 0.18 * clusterTone.Process(static_cast<float>(stab)) * stabEnv +
                             screech + 0.6 * noise)));
    }
    AddReverb(out, 1.5, 0.7, 0.3f);
    return out;
}

}  // namespace SoundGen
