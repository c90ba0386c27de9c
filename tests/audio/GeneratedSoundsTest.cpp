// Every sound the generator wrote: format, level, length and a spectrum that fits its name, and
// a compressed file that sounds like the samples it was made from.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/audio/SignalAnalysis.h"

namespace {

using AudioTest::Sound;
using AudioTest::Spectrum;

// A frequency range in Hz with the share of the total energy it must exceed. Fraction counts Lo as
// inside and Hi as outside.
struct Band {
    double Lo, Hi, MinFraction;
};

// What one sound file has to satisfy. Length is checked for every sound; an optional left empty,
// or Loop left false, skips that check. Name is both the file's stem and the test's suffix, so it
// must be unique and keep to letters, digits and underscores, as GoogleTest demands.
struct Expectation {
    std::string Name;
    double MinSeconds = 0.0, MaxSeconds = 0.0;
    bool Loop = false;
    std::optional<double> CentroidAbove;
    std::optional<double> CentroidBelow;
    std::optional<Band> Energy;
    // For clicks: this share of the energy arrives within the first this many seconds.
    std::optional<double> ShortWithin;
};

// GoogleTest prints a failing parameter through this operator and would otherwise dump raw bytes.
// It is found by argument lookup, so it has to stay in the same namespace as Expectation.
std::ostream& operator<<(std::ostream& os, const Expectation& e) {
    return os << e.Name;
}

// What the game ships.
Sound Load(const std::string& name) {
    return AudioTest::ReadSound(std::string(GRIMHALDE_ASSETS_DIR) + "/audio/" + name + ".ogg");
}

// The 16-bit samples the shipped file was encoded from.
Sound LoadSamples(const std::string& name) {
    return AudioTest::ReadSound(std::string(GRIMHALDE_SOUND_PCM_DIR) + "/" + name + ".wav");
}

// How far the shipped file strays from its samples, where a listener could tell.
struct EncodingDifference {
    double PeakDb = 0.0;  // decoded peak over the samples' peak
    double RmsDb = 0.0;   // the same for the level over the whole sound
    // The largest level change of a third-octave band, as a share of what that band may change
    // (1 is at the limit), and where.
    double WorstBandShare = 0.0;
    double WorstBandDb = 0.0;
    double WorstBandHz = 0.0;
};

// What a band may change by, in dB, against how far it lies below the sound's strongest band:
// a clear band by about the smallest level step a listener notices, a weak one by more, since
// the strong bands mask it; the weakest are not heard at all. The band at 20 kHz (17.8 kHz up)
// is left out: phone speakers do not reproduce it and few adults hear it.
constexpr double LoudBandsWithinDb = 30.0, LoudBandToleranceDb = 1.0;
constexpr double WeakBandsWithinDb = 50.0, WeakBandToleranceDb = 3.0;
constexpr double HighestBandHz = 16000.0;

EncodingDifference Compare(const Sound& samples, const Sound& decoded) {
    EncodingDifference d;
    d.PeakDb = AudioTest::Db(AudioTest::Peak(decoded)) - AudioTest::Db(AudioTest::Peak(samples));
    d.RmsDb = AudioTest::Db(AudioTest::Rms(decoded, 0.0, decoded.Seconds())) -
              AudioTest::Db(AudioTest::Rms(samples, 0.0, samples.Seconds()));
    const Spectrum before(samples), after(decoded);
    std::vector<double> centres = AudioTest::ThirdOctaveCentres();
    std::erase_if(centres, [](double c) { return c > HighestBandHz; });
    double strongest = 0.0;
    for (double c : centres) {
        strongest = std::max(
            strongest, before.Energy(AudioTest::ThirdOctaveLow(c), AudioTest::ThirdOctaveHigh(c)));
    }
    for (double c : centres) {
        const double lo = AudioTest::ThirdOctaveLow(c), hi = AudioTest::ThirdOctaveHigh(c);
        const double was = before.Energy(lo, hi);
        const double below = was > 0.0 ? 10.0 * std::log10(strongest / was) : 1e9;
        if (below > WeakBandsWithinDb) {
            continue;
        }
        const double tolerance =
            below <= LoudBandsWithinDb ? LoudBandToleranceDb : WeakBandToleranceDb;
        const double change = 10.0 * std::log10(std::max(after.Energy(lo, hi), 1e-30) / was);
        if (std::fabs(change) / tolerance > d.WorstBandShare) {
            d.WorstBandShare = std::fabs(change) / tolerance;
            d.WorstBandDb = change;
            d.WorstBandHz = c;
        }
    }
    return d;
}

// The last and first `seconds` of a loop, joined as the player hears them when it wraps.
Sound Seam(const Sound& s, double seconds) {
    const auto half = std::min(s.Mono.size(), static_cast<size_t>(seconds * s.SampleRate));
    Sound seam = s;
    seam.Mono.assign(s.Mono.end() - static_cast<std::ptrdiff_t>(half), s.Mono.end());
    seam.Mono.insert(seam.Mono.end(), s.Mono.begin(),
                     s.Mono.begin() + static_cast<std::ptrdiff_t>(half));
    return seam;
}

class GeneratedSoundTest : public ::testing::TestWithParam<Expectation> {};

TEST_P(GeneratedSoundTest, FitsItsName) {
    const Expectation& e = GetParam();
    const Sound s = Load(e.Name);
    ASSERT_FALSE(s.Mono.empty()) << e.Name << ".ogg missing or unreadable";
    EXPECT_EQ(s.SampleRate, 44100);
    EXPECT_EQ(s.Channels, 1);
    EXPECT_EQ(s.Format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    EXPECT_GE(s.Seconds(), e.MinSeconds);
    EXPECT_LE(s.Seconds(), e.MaxSeconds);

    const double peakDb = 20.0 * std::log10(AudioTest::Peak(s));
    EXPECT_NEAR(peakDb, -3.0, 0.5) << "peak level";
    const double rmsDb = 20.0 * std::log10(AudioTest::Rms(s, 0.0, s.Seconds()));
    EXPECT_GT(rmsDb, -36.0) << "too quiet";

    const Spectrum spectrum(s);
    RecordProperty("seconds", std::to_string(s.Seconds()));
    RecordProperty("peak_db", std::to_string(peakDb));
    RecordProperty("rms_db", std::to_string(rmsDb));
    RecordProperty("centroid_hz", std::to_string(spectrum.Centroid()));
    if (e.Energy) {
        RecordProperty("band_share", std::to_string(spectrum.Fraction(e.Energy->Lo, e.Energy->Hi)));
    }
    if (e.CentroidAbove) {
        EXPECT_GT(spectrum.Centroid(), *e.CentroidAbove);
    }
    if (e.CentroidBelow) {
        EXPECT_LT(spectrum.Centroid(), *e.CentroidBelow);
    }
    if (e.Energy) {
        EXPECT_GT(spectrum.Fraction(e.Energy->Lo, e.Energy->Hi), e.Energy->MinFraction)
            << "share of energy in " << e.Energy->Lo << ".." << e.Energy->Hi << " Hz";
    }
    if (e.ShortWithin) {
        const double total = AudioTest::Rms(s, 0.0, s.Seconds());
        const double early = AudioTest::Rms(s, 0.0, *e.ShortWithin);
        const double share = early * early * *e.ShortWithin / (total * total * s.Seconds());
        EXPECT_GT(share, 0.95) << "energy not within " << *e.ShortWithin << " s";
    }
    if (e.Loop) {
        // In the samples, the seam from the last sample back to the first must be no bigger a
        // step than the sound's ordinary sample-to-sample steps.
        const Sound samples = LoadSamples(e.Name);
        double stepSq = 0.0;
        for (size_t i = 1; i < samples.Mono.size(); ++i) {
            const double d = samples.Mono[i] - samples.Mono[i - 1];
            stepSq += d * d;
        }
        const double typical = std::sqrt(stepSq / double(samples.Mono.size() - 1));
        EXPECT_LT(std::fabs(samples.Mono.front() - samples.Mono.back()), 4.0 * typical + 1e-3);
        // The coder's errors at the two ends of the file do not match up sample for sample, but
        // the joint must not be heard: it measures like the samples' joint in every band.
        const EncodingDifference seam = Compare(Seam(samples, 0.05), Seam(s, 0.05));
        EXPECT_LT(seam.WorstBandShare, 1.0) << "at the seam the band at " << seam.WorstBandHz
                                            << " Hz changed by " << seam.WorstBandDb << " dB";
        // And the level on either side of the seam matches.
        const double head = AudioTest::Rms(s, 0.0, 0.25);
        const double tail = AudioTest::Rms(s, s.Seconds() - 0.25, s.Seconds());
        EXPECT_NEAR(head / tail, 1.0, 0.6);
    }
}

// Starts an expectation with name and length limits in seconds, both inclusive. The helpers below
// take one by value, set one more requirement and return it, so they nest in any order:
// Below(Short(E("x", 0.2, 0.6), 0.2), 1500) sets three things on one sound.
Expectation E(std::string name, double lo, double hi) {
    Expectation e;
    e.Name = std::move(name);
    e.MinSeconds = lo;
    e.MaxSeconds = hi;
    return e;
}
Expectation Looping(Expectation e) {
    e.Loop = true;
    return e;
}
Expectation Above(Expectation e, double hz) {
    e.CentroidAbove = hz;
    return e;
}
Expectation Below(Expectation e, double hz) {
    e.CentroidBelow = hz;
    return e;
}
// The share is a fraction from 0 to 1, not a percentage.
Expectation In(Expectation e, double lo, double hi, double share) {
    e.Energy = Band{lo, hi, share};
    return e;
}
// The time counts from the start of the file, so leading silence uses it up.
Expectation Short(Expectation e, double within) {
    e.ShortWithin = within;
    return e;
}

// One row per sound; the lambda names the test after the file, so a failure shows which sound is
// meant. Band and centroid complement each other: door_close_thud needs over 80 percent of its
// energy below 300 Hz and also a mean below 300 Hz, which a little strong treble would push up.
INSTANTIATE_TEST_SUITE_P(
    Sounds, GeneratedSoundTest,
    ::testing::Values(Below(Short(E("footstep_wood_1", 0.2, 0.6), 0.2), 1500),
                      Below(Short(E("footstep_wood_2", 0.2, 0.6), 0.2), 1500),
                      Below(Short(E("footstep_wood_3", 0.2, 0.6), 0.2), 1500),
                      Below(Short(E("footstep_wood_4", 0.2, 0.6), 0.2), 1500),
                      In(E("door_open_creak", 1.0, 4.0), 300, 5000, 0.8),
                      Below(In(E("door_close_thud", 0.4, 2.0), 0, 300, 0.8), 300),
                      Above(E("door_locked_rattle", 0.3, 1.5), 500),
                      Above(E("key_pickup", 0.3, 1.5), 1800),
                      Above(Short(E("unlock_click", 0.1, 0.6), 0.25), 800),
                      Above(Short(E("flashlight_click", 0.03, 0.2), 0.06), 1500),
                      Looping(In(E("ghost_voice_loop", 3.0, 12.0), 250, 4500, 0.8)),
                      Above(In(E("ghost_scream", 1.0, 4.0), 600, 8000, 0.85), 1300),
                      E("player_caught", 1.0, 4.0),
                      Looping(In(E("radio_music_loop", 8.0, 30.0), 200, 5000, 0.9)),
                      In(E("laughter", 1.0, 4.0), 200, 4000, 0.85), E("bear_vanish", 0.8, 3.0),
                      Short(E("radio_switch", 0.1, 0.8), 0.3),
                      Short(E("puzzle_piece_insert", 0.2, 1.0), 0.45),
                      Above(Short(E("ui_click", 0.02, 0.15), 0.04), 1200),
                      Looping(In(E("ghost_room_voices", 4.0, 20.0), 0, 1000, 0.9)),
                      Looping(In(E("ambient_drone_loop", 6.0, 30.0), 0, 200, 0.95)),
                      In(E("drawer_slide", 0.4, 1.2), 100, 3000, 0.85),
                      Below(In(E("trapdoor_creak", 1.5, 4.0), 40, 2500, 0.85), 1200),
                      In(E("cellar_door_open", 0.8, 3.0), 250, 5000, 0.8),
                      Above(Short(E("puzzle_piece_pickup", 0.2, 1.0), 0.4), 500)),
    [](const auto& info) { return info.param.Name; });

// Each shipped file decodes to as many samples as it was made from, at the same rate, and
// measures the same in every band a listener hears, at the same peak and loudness. Lossy coding
// rounds differently on other processors, so this, not the bytes, is what every build must meet.
TEST(GeneratedSoundsTest, EveryCompressedSoundMeasuresLikeItsSamples) {
    int sounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GRIMHALDE_SOUND_PCM_DIR)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const Sound samples = LoadSamples(name);
        const Sound decoded = Load(name);
        ASSERT_FALSE(samples.Mono.empty());
        ASSERT_FALSE(decoded.Mono.empty()) << name << ".ogg missing or unreadable";
        EXPECT_EQ(decoded.Mono.size(), samples.Mono.size()) << "frames";
        EXPECT_EQ(decoded.SampleRate, samples.SampleRate);
        EXPECT_EQ(decoded.Channels, samples.Channels);
        const EncodingDifference d = Compare(samples, decoded);
        RecordProperty(name + "_peak_db", std::to_string(d.PeakDb));
        RecordProperty(name + "_rms_db", std::to_string(d.RmsDb));
        RecordProperty(name + "_worst_band_db", std::to_string(d.WorstBandDb));
        RecordProperty(name + "_worst_band_hz", std::to_string(d.WorstBandHz));
        EXPECT_LT(std::fabs(d.PeakDb), 0.5) << "peak change in dB";
        EXPECT_LT(std::fabs(d.RmsDb), 0.2) << "loudness change in dB";
        EXPECT_LT(d.WorstBandShare, 1.0) << "the band at " << d.WorstBandHz << " Hz changed by "
                                         << d.WorstBandDb << " dB";
        ++sounds;
    }
    EXPECT_GE(sounds, 25);
}

// Every file the generator wrote, listed above or not, leaves headroom below full scale.
TEST(GeneratedSoundsTest, EverySoundPeaksAtMostMinusOneDecibelOfFullScale) {
    int sounds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(GRIMHALDE_ASSETS_DIR) + "/audio")) {
        EXPECT_NE(entry.path().extension(), ".wav") << "uncompressed " << entry.path().filename();
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        const Sound s = AudioTest::ReadSound(entry.path().string());
        ASSERT_FALSE(s.Mono.empty()) << entry.path() << " unreadable";
        EXPECT_LE(20.0 * std::log10(AudioTest::Peak(s)), -1.0) << entry.path().filename();
        ++sounds;
    }
    EXPECT_GE(sounds, 25);
}

// Guards against one recording being saved under several names. Variants 2 to 4 are compared
// sample by sample with variant 1, not with one another. If both files are missing, two empty
// buffers compare equal and the test fails.
TEST(GeneratedSoundsTest, FootstepVariantsDiffer) {
    const Sound a = Load("footstep_wood_1");
    for (const char* other : {"footstep_wood_2", "footstep_wood_3", "footstep_wood_4"}) {
        const Sound b = Load(other);
        EXPECT_NE(a.Mono, b.Mono) << other;
    }
}

TEST(GeneratedSoundsTest, RadioMusicIsBandLimitedWithCrackle) {
    const Sound s = Load("radio_music_loop");
    ASSERT_FALSE(s.Mono.empty());
    const Spectrum spectrum(s);
    EXPECT_LT(spectrum.Fraction(0, 150), 0.02) << "an old horn has no bass";
    EXPECT_LT(spectrum.Fraction(6000, 22050), 0.01) << "an old horn has no treble";
    // Crackle: sharp clicks stand out of the smooth music now and then.
    int clicks = 0;
    for (size_t i = 2; i < s.Mono.size(); ++i) {
        // The second difference is zero on a straight line and small on smooth music: a 1 kHz tone
        // with a peak of 0.7 reaches about 0.014. A lone spike of height h gives h, -2h, h, so one
        // of 0.05 passes the limit at its centre, and one of 0.1 at three samples.
        const double curvature = s.Mono[i] - 2.0 * s.Mono[i - 1] + s.Mono[i - 2];
        if (std::fabs(curvature) > 0.08) {
            ++clicks;
        }
    }
    EXPECT_GT(clicks, 20);
}

TEST(GeneratedSoundsTest, LaughterIsASlowLaughThroughATiredSpeaker) {
    const Sound s = Load("laughter");
    ASSERT_FALSE(s.Mono.empty());
    // Syllables: the 20 ms level rises past half the loudest and falls below a quarter again.
    const double window = 0.02;
    // A first pass finds the loudest slice, because the thresholds of the second pass are
    // fractions of it and so do not depend on the file's overall level.
    double loudest = 0.0;
    for (double t = 0.0; t + window < s.Seconds(); t += window) {
        loudest = std::max(loudest, AudioTest::Rms(s, t, t + window));
    }
    std::vector<double> onsets;
    // Two thresholds keep a wavering syllable from counting twice. With a loudest slice of 0.4 a
    // syllable opens above 0.2 and closes below 0.1, so a dip to 0.15 does not split it.
    bool inside = false;
    for (double t = 0.0; t + window < s.Seconds(); t += window) {
        const double level = AudioTest::Rms(s, t, t + window);
        if (!inside && level > 0.5 * loudest) {
            onsets.push_back(t);
            inside = true;
        } else if (inside && level < 0.25 * loudest) {
            inside = false;
        }
    }
    RecordProperty("syllables", std::to_string(onsets.size()));
    // Also protects the code below, which divides by size() - 1 and reads onsets[1].
    ASSERT_GE(onsets.size(), 6u) << "a run of \"ha\"s";
    // Slowed down: the "ha"s come further apart than a laugh at speed (about 0.15 s).
    const double spacing = (onsets.back() - onsets.front()) / double(onsets.size() - 1);
    RecordProperty("syllable_spacing", std::to_string(spacing));
    EXPECT_GT(spacing, 0.2);
    EXPECT_LT(spacing, 0.5);
    // A small speaker: neither boom nor sparkle.
    const Spectrum spectrum(s);
    EXPECT_LT(spectrum.Fraction(0, 200), 0.05);
    EXPECT_LT(spectrum.Fraction(5000, 22050), 0.03);
    // Overdriven: the voiced parts sit near their peaks (a clean voice has a crest factor of
    // 4 and more).
    const double crest = AudioTest::Peak(s) / AudioTest::Rms(s, onsets[1], onsets[1] + 0.1);
    RecordProperty("crest", std::to_string(crest));
    EXPECT_LT(crest, 4.0);
}

TEST(GeneratedSoundsTest, ScreamIsAHighHarmonicCry) {
    const Sound s = Load("ghost_scream");
    ASSERT_FALSE(s.Mono.empty());
    // The fundamental rides between 500 Hz and 1.4 kHz for most of the cry.
    const double f0 = Spectrum(s).PeakFrequency();
    EXPECT_GT(f0, 600.0);
    EXPECT_LT(f0, 1500.0);
}

}  // namespace
