// Long clips are streamed: each voice decodes its clip a little ahead of the mixer. What a
// streamed clip sounds like, and what the voice says about it, must match the same clip held
// whole, through a loop's wrap, pauses, stops and the clip's end.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackSession.h"
#include "tests/audio/ScratchDir.h"
#include "tests/audio/SignalAnalysis.h"

namespace {

using Engine::AudioClip;
using Engine::AudioVoice;

constexpr int Rate = 44100;
constexpr double Seconds = AudioClip::StreamedAboveSeconds + 0.5;

// A tone that steps up every quarter second, so a piece played out of place is heard.
std::vector<float> Steps() {
    std::vector<float> samples(static_cast<size_t>(Seconds * Rate));
    double phase = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double freq = 300.0 + 40.0 * std::floor(static_cast<double>(i) / (Rate / 4.0));
        phase += 2.0 * std::numbers::pi * freq / Rate;
        samples[i] = 0.4f * static_cast<float>(std::sin(phase));
    }
    return samples;
}

// The long clip as an Ogg Vorbis file, written once.
const std::string& LongOgg() {
    static const std::string path = [] {
        const std::string file = (AudioTest::ScratchDir() / "long_steps.ogg").string();
        SF_INFO info{};
        info.samplerate = Rate;
        info.channels = 1;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        const std::vector<float> samples = Steps();
        sf_write_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(out);
        return file;
    }();
    return path;
}

// The same clip held whole: the file's decoded samples in one buffer.
std::shared_ptr<const AudioClip> Whole(Engine::AudioDevice& device) {
    const AudioTest::Sound decoded = AudioTest::ReadSound(LongOgg());
    return AudioClip::FromSamples(device, "long_steps", decoded.Mono, 1, Rate);
}

std::shared_ptr<const AudioClip> Streamed(Engine::AudioDevice& device) {
    auto loaded = AudioClip::Load(device, LongOgg());
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded.Ok() ? loaded.Value() : nullptr;
}

// What a voice reports at the moments a script asks, and what was mixed.
struct VoiceRun {
    std::vector<double> Positions;
    std::vector<bool> Playing;
    AudioTest::Sound Mix;
};

// Plays the clip on one voice: from 0.1 s, checked every `step` seconds `checks` times. With
// `pauseAt` >= 0 the voice is paused at that check for a second, then resumed; with `stopAt`
// >= 0 it is stopped at that check and played again from the start.
VoiceRun Play(bool streamed, bool loop, double step, int checks, int pauseAt = -1,
              int stopAt = -1) {
    AudioTest::LoopbackSession session;
    VoiceRun run;
    if (!session.Opened()) {
        ADD_FAILURE() << "no loopback device";
        return run;
    }
    {
        AudioVoice voice(session.Device());
        voice.SetLoop(loop);
        voice.SetClip(streamed ? Streamed(session.Device()) : Whole(session.Device()));
        EXPECT_EQ(voice.Clip() && voice.Clip()->IsStreamed(), streamed);
        session.Wait(0.1);
        voice.Play();
        for (int i = 0; i < checks; ++i) {
            session.Wait(step);
            run.Positions.push_back(voice.PlaybackPosition());
            run.Playing.push_back(voice.IsPlaying());
            if (i == pauseAt) {
                voice.Pause();
                session.Wait(1.0);
                run.Positions.push_back(voice.PlaybackPosition());
                voice.Resume();
            }
            if (i == stopAt) {
                voice.Stop();
                run.Positions.push_back(voice.PlaybackPosition());
                voice.Play();
            }
        }
    }
    run.Mix = session.Mix();
    return run;
}

void ExpectSameRun(const VoiceRun& streamed, const VoiceRun& whole) {
    ASSERT_EQ(streamed.Positions.size(), whole.Positions.size());
    for (size_t i = 0; i < whole.Positions.size(); ++i) {
        EXPECT_NEAR(streamed.Positions[i], whole.Positions[i], 1e-3) << "position " << i;
    }
    EXPECT_EQ(streamed.Playing, whole.Playing);
    ASSERT_EQ(streamed.Mix.Mono.size(), whole.Mix.Mono.size());
    float largest = 0.0f;
    size_t at = 0;
    for (size_t i = 0; i < whole.Mix.Mono.size(); ++i) {
        const float difference = std::fabs(streamed.Mix.Mono[i] - whole.Mix.Mono[i]);
        if (difference > largest) {
            largest = difference;
            at = i;
        }
    }
    EXPECT_LT(largest, 1e-3) << "at " << static_cast<double>(at) / Rate << " s";
    EXPECT_GT(AudioTest::Rms(whole.Mix, 0.0, whole.Mix.Seconds()), 0.1);
}

TEST(ClipStreamTest, ALoopSoundsAndCountsLikeTheWholeClipThroughItsWrap) {
    // 2.5 loops, with checks that fall on both sides of each wrap.
    ExpectSameRun(Play(true, true, 0.7, 20), Play(false, true, 0.7, 20));
}

TEST(ClipStreamTest, WithoutALoopItEndsWithTheClip) {
    const VoiceRun streamed = Play(true, false, 0.5, 14);
    ExpectSameRun(streamed, Play(false, false, 0.5, 14));
    EXPECT_TRUE(streamed.Playing[9]);  // 5.1 s in
    EXPECT_FALSE(streamed.Playing.back());
    EXPECT_LT(AudioTest::Rms(streamed.Mix, 0.1 + Seconds + 0.05, streamed.Mix.Seconds()), 1e-4)
        << "sound after the clip's end";
}

TEST(ClipStreamTest, PauseHoldsItAndStopStartsItAgainFromTheTop) {
    const VoiceRun streamed = Play(true, true, 0.6, 12, 3, 7);
    ExpectSameRun(streamed, Play(false, true, 0.6, 12, 3, 7));
    EXPECT_NEAR(streamed.Positions[4], streamed.Positions[3], 1e-3) << "ran on while paused";
    EXPECT_EQ(streamed.Positions[9], 0.0) << "stopped";
}

TEST(ClipStreamTest, OnlyLongClipsOnASoundingDeviceAreStreamed) {
    AudioTest::LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    const auto streamed = Streamed(session.Device());
    ASSERT_TRUE(streamed);
    EXPECT_TRUE(streamed->IsStreamed());
    EXPECT_EQ(streamed->FrameCount(), static_cast<long long>(Seconds * Rate));
    EXPECT_FALSE(AudioTest::SineClip(session.Device(), {{1.0, 440.0}}, 0.5f)->IsStreamed());

    Engine::AudioDeviceSettings silentSettings;
    silentSettings.ForceSilent = true;
    Engine::AudioDevice silent(silentSettings);
    const auto quiet = AudioClip::Load(silent, LongOgg());
    ASSERT_TRUE(quiet.Ok()) << quiet.Error();
    EXPECT_FALSE(quiet.Value()->IsStreamed());
    EXPECT_EQ(quiet.Value()->FrameCount(), streamed->FrameCount());
}

TEST(ClipStreamTest, AOneShotOfAStreamedClipIsHeard) {
    AudioTest::LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double from = 0.0;
    {
        AudioVoice voice(session.Device());
        session.Wait(0.1);
        voice.PlayOneShot(Streamed(session.Device()));
        from = session.Wait(0.5);
        EXPECT_EQ(voice.ActiveOneShots(), 1);
    }
    EXPECT_GT(AudioTest::Rms(session.Mix(), 0.1, from), 0.1);
}

}  // namespace
