// What the mixer really produced, mixed on a loopback device: a call made after Wait(t) is heard
// from t seconds into the mix, so the windows need no calibration, only a margin for gain glides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackSession.h"
#include "tests/audio/MixWindows.h"
#include "tests/audio/SignalAnalysis.h"

namespace {

using AudioTest::Between;
using AudioTest::LoopbackSession;
using AudioTest::Margin;
using AudioTest::Rms;
using AudioTest::Silent;
using AudioTest::Sound;
using AudioTest::Window;
using Engine::AudioVoice;

// The marks are seconds into the mix at which each call was made, and they later cut the recording
// into windows. The inner block destroys the voice before the mix is read.
TEST(AudioVoiceMixTest, PlayIsHeardAndStopSilences) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, stop = 0, end = 0;
    bool playing = false, stopped = true;
    {
        AudioVoice voice(session.Device());
        voice.SetClip(AudioTest::SineClip(session.Device(), {{1.0, 440.0}}, 0.5f));
        // Looped, so that silence after Stop cannot come from a clip that has run out.
        voice.SetLoop(true);
        // This lead gives the check for sound before Play a stretch of mix to measure.
        play = session.Wait(0.15);
        voice.Play();
        stop = session.Wait(0.35);
        playing = voice.IsPlaying();
        voice.Stop();
        stopped = !voice.IsPlaying();
        end = session.Wait(0.35);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    EXPECT_TRUE(playing);
    EXPECT_TRUE(stopped);
    EXPECT_LT(Rms(mix, 0.0, play - Margin), Silent) << "sound before Play";
    const Window heard = Between(play, stop);
    EXPECT_GT(Rms(mix, heard.From, heard.To), 0.1);
    // Loudness alone would accept any noise; the frequency shows that it is this clip, to within
    // about 1 %.
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, heard.From, heard.To), 440.0, 4.0);
    const Window after = Between(stop, end);
    EXPECT_LT(Rms(mix, after.From, after.To), Silent) << "sound after Stop";
}

TEST(AudioVoiceMixTest, VolumeZeroRunsOnSilentlyAndResumesWhereItGot) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, mute = 0, unmute = 0, end = 0, positionAtUnmute = 0;
    bool playingWhileMuted = false;
    {
        // 440 Hz for the first half second, then 660 Hz: what is heard after unmuting tells
        // whether the clip ran on while silent or waited.
        AudioVoice voice(session.Device());
        // Muted 0.35 s into the clip and unmuted at 0.8 s, past the change at 0.5 s, so 660 Hz
        // must follow. A clip that had waited would go on at 440 Hz.
        voice.SetClip(AudioTest::SineClip(session.Device(), {{0.5, 440.0}, {2.5, 660.0}}, 0.5f));
        play = session.Wait(0.1);
        voice.Play();
        mute = session.Wait(0.35);
        voice.SetVolume(0.0f);
        unmute = session.Wait(0.45);
        playingWhileMuted = voice.IsPlaying();
        // Read before the volume is raised, so it shows where the clip got to while it was silent.
        positionAtUnmute = voice.PlaybackPosition();
        voice.SetVolume(1.0f);
        end = session.Wait(0.35);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window before = Between(play, mute);
    const Window muted = Between(mute, unmute);
    const Window again = Between(unmute, end);
    EXPECT_GT(Rms(mix, before.From, before.To), 0.1);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, before.From, before.To), 440.0, 4.0);
    EXPECT_LT(Rms(mix, muted.From, muted.To), Silent);
    EXPECT_TRUE(playingWhileMuted);
    RecordProperty("position_at_unmute", std::to_string(positionAtUnmute));
    RecordProperty("mixed_time_at_unmute", std::to_string(unmute - play));
    // At pitch 1 the clip advances with the mix, muted or not: 0.35 + 0.45 = 0.8 s for both.
    EXPECT_NEAR(positionAtUnmute, unmute - play, 1e-3);
    EXPECT_GT(Rms(mix, again.From, again.To), 0.1);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, again.From, again.To), 660.0, 6.0);
}

// The parameter is the pitch factor.
class AudioVoicePitchTest : public ::testing::TestWithParam<float> {};

TEST_P(AudioVoicePitchTest, PitchScalesTheHeardFrequency) {
    const float pitch = GetParam();
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, stop = 0, position = 0;
    {
        AudioVoice voice(session.Device());
        // At pitch 1.5 these 2 s still last 1.33 s, longer than the 0.35 s measured, so no loop is
        // needed.
        voice.SetClip(AudioTest::SineClip(session.Device(), {{2.0, 440.0}}, 0.5f));
        voice.SetPitch(pitch);
        play = session.Wait(0.1);
        voice.Play();
        stop = session.Wait(0.35);
        // Taken before Stop, while the clip still has a running position.
        position = voice.PlaybackPosition();
        voice.Stop();
        session.Wait(0.05);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window heard = Between(play, stop);
    const double hz = AudioTest::ZeroCrossingFrequency(mix, heard.From, heard.To);
    RecordProperty("heard_hz", std::to_string(hz));
    // The tolerance is 1 % of the expected tone: at pitch 0.8 that is 352 Hz, give or take 3.5.
    EXPECT_NEAR(hz, 440.0 * pitch, 440.0 * pitch * 0.01);
    // The position counts clip time, so 0.35 s of mix at pitch 1.5 move it by 0.525 s.
    EXPECT_NEAR(position, (stop - play) * pitch, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioVoicePitchTest, ::testing::Values(1.0f, 0.8f, 1.5f));

TEST(AudioVoiceMixTest, OneShotScaleTwoIsTwiceAsLoudAsOne) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double first = 0, second = 0, end = 0;
    int active = 0;
    {
        AudioVoice voice(session.Device());
        // A peak of 0.2 doubles to 0.4, still below full scale, so clipping cannot spoil the
        // ratio.
        const auto blip = AudioTest::SineClip(session.Device(), {{0.3, 330.0}}, 0.2f);
        first = session.Wait(0.1);
        // The voice has no clip of its own; one-shots do not need one.
        voice.PlayOneShot(blip, 1.0f);
        active = voice.ActiveOneShots();
        // 0.45 s outlast the 0.3 s blip, so the two do not overlap and a silent gap is left to
        // check.
        second = session.Wait(0.45);
        voice.PlayOneShot(blip, 2.0f);
        end = session.Wait(0.45);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    EXPECT_EQ(active, 1);
    // Each blip lasts 0.3 s; measure inside it.
    const double once = Rms(mix, first + Margin, first + 0.3 - Margin);
    const double twice = Rms(mix, second + Margin, second + 0.3 - Margin);
    EXPECT_GT(once, 0.02);
    RecordProperty("loudness_ratio", std::to_string(twice / once));
    EXPECT_NEAR(twice / once, 2.0, 0.01);
    // A blip plays once and does not loop: the gap before the second one is silent, and so is the
    // time after it.
    EXPECT_LT(Rms(mix, first + 0.3 + Margin, second - Margin), Silent);
    EXPECT_LT(Rms(mix, second + 0.3 + Margin, end - Margin), Silent);
}

TEST(AudioVoiceMixTest, OneShotsMixOverTheClipAndFollowTheVoice) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, bend = 0, mute = 0, end = 0;
    {
        AudioVoice voice(session.Device());
        voice.SetClip(AudioTest::SineClip(session.Device(), {{1.0, 440.0}}, 0.3f));
        voice.SetLoop(true);
        play = session.Wait(0.1);
        voice.Play();
        // Started together with the clip at another pitch of tone, so both can be found separately
        // in the mix.
        voice.PlayOneShot(AudioTest::SineClip(session.Device(), {{3.0, 660.0}}, 0.3f), 1.0f);
        bend = session.Wait(0.35);
        // Bends what is already sounding, the one-shot included: 440 * 0.8 = 352 Hz and 660 * 0.8
        // = 528 Hz.
        voice.SetPitch(0.8f);
        mute = session.Wait(0.35);
        voice.SetVolume(0.0f);
        end = session.Wait(0.35);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window both = Between(play, bend);
    const Window bent = Between(bend, mute);
    const Window muted = Between(mute, end);
    struct Tone {
        // Only refers to the window, so the windows have to outlive the table, as the locals above
        // do.
        const Window& Where;
        double Freq;
        bool Present;
    };
    // The bent stretch is also checked for the old tones, which would remain if the pitch had
    // reached only one of the two sounds or come as an extra copy.
    const Tone tones[] = {
        {both, 440.0, true}, {both, 660.0, true},  {bent, 352.0, true},
        {bent, 528.0, true}, {bent, 440.0, false}, {bent, 660.0, false},
    };
    for (const Tone& tone : tones) {
        const double level = AudioTest::ToneLevel(mix, tone.Freq, tone.Where.From, tone.Where.To);
        if (tone.Present) {
            EXPECT_GT(level, 1e-3) << tone.Freq << " Hz missing at " << tone.Where.From;
        } else {
            // The limit for an absent tone is a tenth of the one for a present tone, so a level
            // between them fails either way.
            EXPECT_LT(level, 1e-4) << tone.Freq << " Hz still there at " << tone.Where.From;
        }
    }
    EXPECT_LT(Rms(mix, muted.From, muted.To), Silent) << "one-shot ignored the voice's volume";
}

TEST(AudioVoiceMixTest, PauseHoldsEverythingAndStopAllEndsIt) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double pause = 0, resume = 0, stopAll = 0, end = 0;
    double heldAt = 0, heldLater = 0;
    // Starts at -1 so that the expected 0 has to come from the voice.
    int shotsAfterStop = -1;
    {
        AudioVoice voice(session.Device());
        voice.SetClip(AudioTest::SineClip(session.Device(), {{3.0, 440.0}}, 0.3f));
        session.Wait(0.1);
        voice.Play();
        // Lasts 3 s like the clip, so both would still be sounding at the end if StopAll left them
        // alone.
        voice.PlayOneShot(AudioTest::SineClip(session.Device(), {{3.0, 660.0}}, 0.3f));
        pause = session.Wait(0.35);
        voice.Pause();
        // Read right after Pause and again 0.35 s of mix later, just before Resume, so the two
        // must agree exactly.
        heldAt = voice.PlaybackPosition();
        resume = session.Wait(0.35);
        heldLater = voice.PlaybackPosition();
        voice.Resume();
        stopAll = session.Wait(0.35);
        voice.StopAll();
        shotsAfterStop = voice.ActiveOneShots();
        end = session.Wait(0.35);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window paused = Between(pause, resume);
    const Window resumed = Between(resume, stopAll);
    const Window stopped = Between(stopAll, end);
    EXPECT_LT(Rms(mix, paused.From, paused.To), Silent);
    EXPECT_DOUBLE_EQ(heldAt, heldLater);
    // Both tones have to return, since pausing holds the one-shot as well and does not drop it.
    EXPECT_GT(AudioTest::ToneLevel(mix, 440.0, resumed.From, resumed.To), 1e-3);
    EXPECT_GT(AudioTest::ToneLevel(mix, 660.0, resumed.From, resumed.To), 1e-3);
    EXPECT_LT(Rms(mix, stopped.From, stopped.To), Silent);
    EXPECT_EQ(shotsAfterStop, 0);
}

TEST(AudioVoiceMixTest, DistanceAttenuatesBetweenMinAndMax) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    // Inverse distance, clamped: min 1, max 50, so gain = 1 / clamp(d, 1, 50).
    struct Step {
        float Distance;
        double Gain;
    };
    // The ends of the list test the clamp: 0.5 counts as 1, so the gain stays 1, and 100 counts as
    // 50, so it is 1 / 50 = 0.02 and not 0.01.
    const std::vector<Step> steps = {
        {0.5f, 1.0}, {1.0f, 1.0}, {4.0f, 0.25}, {8.0f, 0.125}, {100.0f, 0.02}};
    std::vector<double> marks;
    double walked = 0, end = 0;
    {
        AudioVoice voice(session.Device());
        voice.SetClip(AudioTest::SineClip(session.Device(), {{1.0, 440.0}}, 0.5f));
        voice.SetLoop(true);
        voice.SetSpatial(true);
        voice.SetDistanceRange(1.0f, 50.0f);
        // The listener faces along negative z, so a voice at -distance on that axis is straight
        // ahead, and the steps change only its distance.
        session.Device().SetListenerPose({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
        // Placed before Play, so the reference level is measured without a move in it.
        voice.SetPosition({0, 0, -steps[0].Distance});
        marks.push_back(session.Wait(0.1));
        voice.Play();
        for (size_t i = 1; i < steps.size(); ++i) {
            // Each mark ends one step and begins the next, so the wait comes before the move.
            marks.push_back(session.Wait(0.35));
            voice.SetPosition({0, 0, -steps[i].Distance});
        }
        // The listener walks up to the far voice: distance 2 again.
        walked = session.Wait(0.35);
        // The voice is still at z = -100, so the listener at -98 is 2 units away and the gain
        // should be 1 / 2.
        session.Device().SetListenerPose({0, 0, -98}, {0, 0, -1}, {0, 1, 0});
        end = session.Wait(0.35);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    // Closes the last step. Five steps need six marks, because the loop below reads marks[i + 1].
    marks.push_back(walked);
    std::vector<double> levels;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Window w = Between(marks[i], marks[i + 1]);
        levels.push_back(Rms(mix, w.From, w.To));
    }
    // All gains are taken relative to this first level, so it must not be near zero.
    ASSERT_GT(levels[0], 0.05);
    for (size_t i = 1; i < steps.size(); ++i) {
        RecordProperty("gain_at_" + std::to_string(steps[i].Distance),
                       std::to_string(levels[i] / levels[0]));
        // The tolerance shrinks with the gain, 2 % of each, so the faint last step at 0.02 is held
        // as tightly as the loud ones.
        EXPECT_NEAR(levels[i] / levels[0], steps[i].Gain, steps[i].Gain * 0.02)
            << "at distance " << steps[i].Distance;
    }
    const Window near = Between(walked, end);
    EXPECT_NEAR(Rms(mix, near.From, near.To) / levels[0], 0.5, 0.01);
}

}  // namespace

// The app off the screen: the whole output stops where it is and goes on from there.
TEST(AudioDevicePauseMixTest, APausedDeviceIsSilentAndEveryVoiceGoesOnWhereItStood) {
    LoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, pause = 0, resume = 0, end = 0;
    bool pausedWhilePaused = false;
    {
        // 440 Hz for half a second, then 660 Hz: after the pause the 440 Hz part goes on.
        AudioVoice voice(session.Device());
        // The pause comes 0.25 s into the clip. Going on from there, the last 0.15 s end at 0.4 s,
        // still within the 440 Hz part; a clip that had run on would be at 0.75 s and sound at 660
        // Hz.
        voice.SetClip(AudioTest::SineClip(session.Device(), {{0.5, 440.0}, {2.5, 660.0}}, 0.5f));
        play = session.Wait(0.1);
        voice.Play();
        pause = session.Wait(0.25);
        session.Device().SetPaused(true);
        // The session's mix goes on while the device is paused, so the pause appears in it as half
        // a second of silence.
        resume = session.Wait(0.5);
        pausedWhilePaused = session.Device().IsPaused();
        session.Device().SetPaused(false);
        // Kept short on purpose: more than 0.25 s would run into the 660 Hz part and blur the
        // frequency check.
        end = session.Wait(0.15);
    }
    EXPECT_TRUE(pausedWhilePaused);
    EXPECT_FALSE(session.Device().IsPaused());
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window before = Between(play, pause);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, before.From, before.To), 440.0, 4.0);
    const Window paused = Between(pause, resume);
    EXPECT_LT(Rms(mix, paused.From, paused.To), Silent) << "nothing is heard while paused";
    const Window after = Between(resume, end);
    // Checked before the frequency, which means little if nothing is heard.
    EXPECT_GT(Rms(mix, after.From, after.To), 0.1);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, after.From, after.To), 440.0, 4.0)
        << "the clip stood still while paused";
}
