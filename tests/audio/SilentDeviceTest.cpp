// With no output device the game still asks "is it playing, how far is it": the silent device
// answers from the clip length, the pitch and a clock the test drives by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace {

using Engine::AudioClip;
using Engine::AudioDevice;
using Engine::AudioDeviceSettings;
using Engine::AudioVoice;

// Holds a silent device on a hand-driven clock and a one-second clip. The clock lambda reads _now
// through this, so Advance moves the device's time without waiting. Member order destroys the clip
// first, then the device, then the clock value.
class SilentDeviceTest : public ::testing::Test {
protected:
    SilentDeviceTest() {
        AudioDeviceSettings settings;
        settings.ForceSilent = true;
        settings.Clock = [this] { return _now; };
        _device = std::make_unique<AudioDevice>(settings);
        // One second of mono silence at 44.1 kHz: only the length matters here.
        const std::vector<float> samples(44100, 0.0f);
        _clip = AudioClip::FromSamples(*_device, "second", samples, 1, 44100);
    }

    void Advance(double seconds) { _now += seconds; }

    // Starts away from zero, so a position taken from the clock itself, not from the time since
    // Play, would show up as wrong.
    double _now = 100.0;
    std::unique_ptr<AudioDevice> _device;
    std::shared_ptr<const AudioClip> _clip;
};

// One row: the voice's settings, the seconds that pass after Play, and the state expected then.
struct TimingCase {
    bool Loop;
    float Pitch;
    double Elapsed;
    bool Playing;
    double Position;
};

class SilentTimingTest : public SilentDeviceTest,
                         public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SilentTimingTest, PositionAndPlayingFollowLengthPitchAndTime) {
    const TimingCase c = GetParam();
    ASSERT_TRUE(_device->IsSilent());
    AudioVoice voice(*_device);
    voice.SetClip(_clip);
    voice.SetLoop(c.Loop);
    voice.SetPitch(c.Pitch);
    voice.Play();
    Advance(c.Elapsed);
    EXPECT_EQ(voice.IsPlaying(), c.Playing);
    EXPECT_NEAR(voice.PlaybackPosition(), c.Position, 1e-9);
}

// The expected position is Elapsed * Pitch on a clip of 1 s. Looping wraps it: 1.3 s at pitch 2 is
// 2.6, so 0.6. Without looping, passing the end stops the voice and the position reads 0, as with
// 1.2 s at pitch 1.
INSTANTIATE_TEST_SUITE_P(Cases, SilentTimingTest,
                         ::testing::Values(TimingCase{false, 1.0f, 0.0, true, 0.0},
                                           TimingCase{false, 1.0f, 0.5, true, 0.5},
                                           TimingCase{false, 1.0f, 1.2, false, 0.0},
                                           TimingCase{false, 0.5f, 1.2, true, 0.6},
                                           TimingCase{false, 2.0f, 0.6, false, 0.0},
                                           TimingCase{true, 2.0f, 1.3, true, 0.6},
                                           TimingCase{true, 1.0f, 2.25, true, 0.25}));

TEST_F(SilentDeviceTest, PitchChangesMidwayIntegrate) {
    AudioVoice voice(*_device);
    voice.SetClip(_clip);
    voice.Play();
    Advance(0.4);
    voice.SetPitch(0.5f);
    Advance(0.4);
    // 0.4 s at pitch 1 plus 0.4 s at 0.5 is 0.6; applying the new pitch to the whole time would
    // give 0.4. The next 0.25 s at pitch 2 reaches 1.1, past the end.
    EXPECT_NEAR(voice.PlaybackPosition(), 0.6, 1e-9);
    voice.SetPitch(2.0f);
    Advance(0.25);
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(SilentDeviceTest, VolumeZeroKeepsRunning) {
    AudioVoice voice(*_device);
    voice.SetClip(_clip);
    voice.Play();
    voice.SetVolume(0.0f);
    Advance(0.7);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.PlaybackPosition(), 0.7, 1e-9);
}

TEST_F(SilentDeviceTest, PauseHoldsResumeContinuesStopRewinds) {
    AudioVoice voice(*_device);
    voice.SetClip(_clip);
    voice.Play();
    Advance(0.3);
    voice.Pause();
    // Longer than the clip, so counting paused time would end playback.
    Advance(5.0);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(voice.IsPaused());
    EXPECT_NEAR(voice.PlaybackPosition(), 0.3, 1e-9);
    voice.Resume();
    Advance(0.2);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_NEAR(voice.PlaybackPosition(), 0.5, 1e-9);
    voice.StopAll();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.PlaybackPosition(), 0.0);
}

TEST_F(SilentDeviceTest, ChangingTheClipStopsIt) {
    AudioVoice voice(*_device);
    voice.SetClip(_clip);
    voice.Play();
    Advance(0.2);
    // Even the same clip counts as a change. The second Play starts from zero, so the position
    // below is 0.1 and not 0.3.
    voice.SetClip(_clip);
    EXPECT_FALSE(voice.IsPlaying());
    voice.Play();
    Advance(0.1);
    EXPECT_NEAR(voice.PlaybackPosition(), 0.1, 1e-9);
}

TEST_F(SilentDeviceTest, OneShotsAndSettingsAreHarmless) {
    AudioVoice voice(*_device);
    voice.PlayOneShot(_clip, 2.0f);
    voice.PlayOneShot(nullptr);
    voice.SetSpatial(true);
    voice.SetPosition({1, 2, 3});
    // The maximum is given below the minimum; the check further down expects it to read 5.
    voice.SetDistanceRange(5.0f, 2.0f);
    _device->SetListenerPose({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    voice.Play();  // no clip: nothing happens
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.ActiveOneShots(), 0);
    EXPECT_EQ(voice.MaxDistance(), 5.0f);
    EXPECT_EQ(_clip->Length(), 1.0);
}

TEST(SilentFallbackTest, AnUnopenableDeviceLogsOneInfoLineAndRunsSilent) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    // Installed before the device is built, since the line under test is logged while it opens.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    spdlog::set_level(spdlog::level::trace);
    std::vector<std::string> lines;
    // Results are carried out of the block and checked once the previous logger is back, because a
    // failing ASSERT returns at once and would leave the capturing logger in place.
    double position = 0.0;
    bool silent = false;
    {
        double now = 0.0;
        AudioDeviceSettings settings;
        settings.DeviceName = "no device of this name";
        settings.Clock = [&now] { return now; };
        AudioDevice device(settings);
        silent = device.IsSilent();
        // Taken before the clip and voice exist, so messages from them cannot change the count.
        lines = sink->last_formatted();
        const std::vector<float> samples(22050, 0.0f);
        AudioVoice voice(device);
        // 22050 samples at 22050 Hz last one second, so the voice is still playing 0.25 s in.
        voice.SetClip(AudioClip::FromSamples(device, "half", samples, 1, 22050));
        voice.Play();
        now += 0.25;
        position = voice.PlaybackPosition();
    }
    spdlog::set_default_logger(previous);
    EXPECT_TRUE(silent);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[info]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
    EXPECT_NEAR(position, 0.25, 1e-9);
}

}  // namespace
