// Audio sources in a World built in code, heard through OpenAL Soft's wave-file writer: what the
// game's calls on a source really put into the mix.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "tests/audio/MixWindows.h"
#include "tests/audio/WaveCapture.h"
#include "tests/audio/WorldWaveSession.h"

namespace {

using AudioTest::Between;
using AudioTest::Offset;
using AudioTest::Rms;
using AudioTest::Silent;
using AudioTest::Sound;
using AudioTest::ToneLevel;
using AudioTest::Window;
using AudioTest::WorldWaveSession;
using Engine::AudioListener;
using Engine::AudioSource;
using Engine::GameObject;

// Amplitude of a tone from its Goertzel level (a full-scale sine gives 0.5).
double Amplitude(const Sound& mix, double hz, const Window& w) {
    // The level is a power, half the square of the amplitude, so doubling it and taking the root
    // gives the amplitude back: a sine of 0.2 has level 0.02, and sqrt(0.04) is 0.2.
    return std::sqrt(2.0 * ToneLevel(mix, hz, w.From, w.To));
}

class AudioSourcePitchTest : public ::testing::TestWithParam<float> {};

// Runs once for each pitch. The clip's 440 Hz must be heard at 440 Hz for pitch 1 and at 352 Hz
// for pitch 0.8, with silence before Play and after Stop.
TEST_P(AudioSourcePitchTest, PlayingSourceIsHeardAtItsPitchAndStopSilencesIt) {
    const float pitch = GetParam();
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, stop = 0, end = 0;
    bool playing = false, playingAfterStop = true;
    {
        AudioSource& source = session.World().CreateObject("Speaker").AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.5f));
        source.SetLoop(true);
        source.SetPitch(pitch);
        // Run's return value serves as the time mark of the action that follows it. The tenth of a
        // second before Play gives the mix a silent lead-in to check.
        play = session.Run(0.1);
        source.Play();
        stop = session.Run(0.4);
        // The state is read right before and right after Stop with no Run in between, so Stop has
        // to take effect at once and not on the next frame.
        playing = source.IsPlaying();
        source.Stop();
        playingAfterStop = source.IsPlaying();
        end = session.Run(0.3);
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    // The marks are in session time and the mix has its own time line. Offset finds the shift
    // between them from the first sound, so it needs the mark of the call that started that sound.
    const double offset = Offset(mix, play);
    EXPECT_LT(Rms(mix, 0.0, play + offset - AudioTest::Margin), Silent) << "sound before Play";
    const Window heard = Between(offset, play, stop);
    // Checked before the frequency, since counting zero crossings means little in a window that
    // holds no sound.
    EXPECT_GT(Rms(mix, heard), 0.1);
    const double hz = AudioTest::ZeroCrossingFrequency(mix, heard.From, heard.To);
    RecordProperty("heard_hz", std::to_string(hz));
    // The tolerance is one percent of the expected pitch, so 352 Hz may be off by 3.52 Hz, far
    // less than the gap to an unpitched 440 Hz.
    EXPECT_NEAR(hz, 440.0 * pitch, 440.0 * pitch * 0.01);
    EXPECT_TRUE(playing);
    EXPECT_FALSE(playingAfterStop);
    EXPECT_LT(Rms(mix, Between(offset, stop, end)), Silent) << "sound after Stop";
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitchTest, ::testing::Values(1.0f, 0.8f));

TEST(AudioSourceMixTest, VolumeZeroRunsOnSilentlyAndIsHeardAgainFromWhereItGot) {
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, mute = 0, unmute = 0, end = 0, timeAtUnmute = 0;
    bool playingWhileMuted = false;
    {
        // 440 Hz for the first half second, then 660 Hz: what is heard after unmuting tells
        // whether the clip ran on while silent or waited where it was muted.
        AudioSource& source = session.World().CreateObject("Radio").AddComponent<AudioSource>();
        // Muting comes 0.35 s into the clip, still in the 440 Hz part, and unmuting 0.8 s in, well
        // inside the 660 Hz part. A clip that had waited would come back with 0.15 s of 440 Hz
        // first. The whole clip lasts 3 s, so it cannot run out before the test ends.
        source.SetClip(session.Sine({{0.5, 440.0}, {2.5, 660.0}}, 0.5f));
        play = session.Run(0.1);
        source.Play();
        mute = session.Run(0.35);
        source.SetVolume(0.0f);
        unmute = session.Run(0.45);
        // Playing state and position are read before the volume goes back up, so they describe the
        // source while it is still muted.
        playingWhileMuted = source.IsPlaying();
        timeAtUnmute = source.Time();
        source.SetVolume(1.0f);
        end = session.Run(0.35);
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    const double offset = Offset(mix, play);
    const Window before = Between(offset, play, mute);
    const Window again = Between(offset, unmute, end);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, before.From, before.To), 440.0, 4.0);
    EXPECT_LT(Rms(mix, Between(offset, mute, unmute)), Silent);
    EXPECT_TRUE(playingWhileMuted);
    // The position must have advanced through the muted stretch too: 0.35 s heard plus 0.45 s
    // silent is about 0.8 s.
    EXPECT_NEAR(timeAtUnmute, unmute - play, 0.06);
    EXPECT_GT(Rms(mix, again), 0.1);
    EXPECT_NEAR(AudioTest::ZeroCrossingFrequency(mix, again.From, again.To), 660.0, 6.0);
}

TEST(AudioSourceMixTest, OneShotsMixOnTopAtTheSourcesPitchAndVolumeTimesTheirScale) {
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, first = 0, second = 0, end = 0;
    {
        // Her voice at pitch 0.8, first at volume 1, then at 0.5 with the scream on top at
        // scale 1 and later at scale 2. Voice and scream clips are equally loud.
        AudioSource& source = session.World().CreateObject("Ghost").AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.2f));
        source.SetLoop(true);
        // The pitch is set on the source before any one-shot starts, and the scream is expected to
        // take it over: its 660 Hz should be heard at 528 Hz.
        source.SetPitch(0.8f);
        const auto scream = session.Sine({{0.4, 660.0}}, 0.2f);
        play = session.Run(0.1);
        source.Play();
        first = session.Run(0.3);
        // From here the source's volume is 0.5, so a one-shot at scale 1 should sound at 0.5 and
        // one at scale 2 at 1.0, as loud as the voice was at full volume.
        source.SetVolume(0.5f);
        source.PlayOneShot(scream, 1.0f);
        // The run of 0.6 s outlasts the 0.5 s one-shot, so the first scream is over before the
        // second begins and the two windows do not overlap.
        second = session.Run(0.6);
        source.PlayOneShot(scream, 2.0f);
        // The last 0.3 s of this run lie beyond the second scream, which leaves a stretch where
        // only the voice should be left.
        end = session.Run(0.8);
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    const double offset = Offset(mix, play);
    // The one-shot sounds for 0.4 s / 0.8 = 0.5 s at pitch 0.8.
    const Window full = Between(offset, play, first);
    const Window once = Between(offset, first, first + 0.5);
    const Window twice = Between(offset, second, second + 0.5);
    const Window over = Between(offset, second + 0.5, end);
    const double voiceAtFull = Amplitude(mix, 352.0, full);
    // The level at full volume is the divisor for every ratio below, so the test stops here if the
    // voice was not heard at all.
    ASSERT_GT(voiceAtFull, 0.01);
    struct Heard {
        const char* What;
        double Hz;
        // A reference is enough because the windows are locals declared before the array and
        // outlive it.
        const Window& Where;
        double Relative;  // to the voice at volume 1
    };
    // Each row names a tone, a window and the loudness expected there. The rows with 0.0 matter as
    // much as the others: no 660 Hz means that the scream did not play at its unpitched frequency,
    // and no 528 Hz in the last window means that it ended on time.
    const Heard heard[] = {
        {"voice at volume 0.5", 352.0, once, 0.5},
        {"one-shot at scale 1", 528.0, once, 0.5},
        {"voice at volume 0.5", 352.0, twice, 0.5},
        {"one-shot at scale 2", 528.0, twice, 1.0},
        {"one-shot at pitch 1", 660.0, once, 0.0},
        {"one-shot after its end", 528.0, over, 0.0},
        {"voice after the one-shots", 352.0, over, 0.5},
    };
    for (const Heard& h : heard) {
        // Dividing by the voice's own level cancels whatever gain the mixer applies to all sounds
        // alike, so the expected values can be plain volume factors.
        const double relative = Amplitude(mix, h.Hz, h.Where) / voiceAtFull;
        RecordProperty(std::string(h.What) + " at " + std::to_string(h.Where.From),
                       std::to_string(relative));
        EXPECT_NEAR(relative, h.Relative, 0.05) << h.What;
    }
    // Compares the two screams directly, without the voice as a yardstick: doubling the scale must
    // double the amplitude.
    EXPECT_NEAR(Amplitude(mix, 528.0, twice) / Amplitude(mix, 528.0, once), 2.0, 0.15);
}

TEST(AudioSourceMixTest, SourceOnAnInactiveObjectIsSilentUntilActivated) {
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    double activate = 0, end = 0;
    bool playingWhileInactive = true, playingActive = false;
    {
        GameObject& object = session.World().CreateObject("Voices");
        // The object is made inactive before the source is added, so the source cannot awake, and
        // start by its play-on-awake setting, until it is activated further down.
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.5f));
        source.SetLoop(true);
        source.SetPlayOnAwake(true);
        session.Run(0.1);
        // Both calls are made while the object is inactive. Neither may be heard in the 0.4 s that
        // follow, which the silence check up to the activation mark proves.
        source.Play();
        source.PlayOneShot(session.Sine({{1.0, 660.0}}, 0.5f));
        playingWhileInactive = source.IsPlaying();
        activate = session.Run(0.4);
        object.SetActive(true);  // plays on awake
        // Read with no Run after the activation, so playback has to start inside SetActive itself.
        playingActive = source.IsPlaying();
        end = session.Run(0.3);
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    EXPECT_FALSE(playingWhileInactive);
    EXPECT_TRUE(playingActive);
    const double offset = Offset(mix, activate);
    EXPECT_LT(Rms(mix, 0.0, activate + offset - AudioTest::Margin), Silent);
    EXPECT_GT(Rms(mix, Between(offset, activate, end)), 0.1);
}

// One way of ending a source's sound. Act is applied while the looping clip and a one-shot both
// sound, and OneShotGoesOn tells whether the one-shot is meant to survive it.
struct EndCase {
    const char* Name;
    std::function<void(WorldWaveSession&, AudioSource&)> Act;
    bool OneShotGoesOn;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as EndCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.Name;
}

class AudioSourceEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(AudioSourceEndTest, SilencesTheClip) {
    const EndCase& c = GetParam();
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, act = 0, end = 0;
    {
        GameObject& parent = session.World().CreateObject("Room");
        // The source sits on a child object so that one of the cases can switch off the parent and
        // see the effect reach down the hierarchy.
        GameObject& object = session.World().CreateObject("Speaker", &parent.GetTransform());
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.3f));
        source.SetLoop(true);
        play = session.Run(0.1);
        source.Play();
        // At 3 s the one-shot far outlasts the 0.7 s that are run, and the clip loops, so neither
        // can fall silent by simply reaching its end.
        source.PlayOneShot(session.Sine({{3.0, 660.0}}, 0.3f));
        act = session.Run(0.35);
        // Two of the cases destroy the source or its object, so the reference must not be used
        // after this call.
        c.Act(session, source);
        end = session.Run(0.35);  // steps frames, so deferred destruction happens
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    const double offset = Offset(mix, play);
    const Window before = Between(offset, play, act);
    const Window after = Between(offset, act, end);
    // In amplitude, a level of 1e-3 is about 0.045 and the 1e-5 used below about 0.0045, so a tone
    // must clearly sound before the action and be at least ten times weaker after it.
    EXPECT_GT(ToneLevel(mix, 440.0, before.From, before.To), 1e-3);
    EXPECT_GT(ToneLevel(mix, 660.0, before.From, before.To), 1e-3);
    EXPECT_LT(ToneLevel(mix, 440.0, after.From, after.To), 1e-5) << "the clip plays on";
    // While the one-shot goes on the mix as a whole cannot be silent, so only its tone is checked;
    // in the other cases nothing at all may be left.
    if (c.OneShotGoesOn) {
        EXPECT_GT(ToneLevel(mix, 660.0, after.From, after.To), 1e-3) << "the one-shot was cut";
    } else {
        EXPECT_LT(Rms(mix, after), Silent) << "something still sounds";
    }
}

// Changing the clip is the one case that keeps the one-shot. The name generator turns the case
// names into test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, AudioSourceEndTest,
    ::testing::Values(
        EndCase{"Stop", [](WorldWaveSession&, AudioSource& s) { s.Stop(); }, false},
        EndCase{"DeactivateObject",
                [](WorldWaveSession&, AudioSource& s) { s.GetGameObject().SetActive(false); },
                false},
        EndCase{"DeactivateParent",
                [](WorldWaveSession&, AudioSource& s) {
                    s.GetTransform().Parent()->GetGameObject().SetActive(false);
                },
                false},
        EndCase{"DisableComponent", [](WorldWaveSession&, AudioSource& s) { s.SetEnabled(false); },
                false},
        EndCase{"DestroyObject",
                [](WorldWaveSession& w, AudioSource& s) { w.World().Destroy(s.GetGameObject()); },
                false},
        EndCase{"DestroyComponent",
                [](WorldWaveSession& w, AudioSource& s) { w.World().Destroy(s); }, false},
        EndCase{"ChangeClip",
                [](WorldWaveSession& w, AudioSource& s) {
                    s.SetClip(w.Sine({{1.0, 550.0}}, 0.3f));
                },
                true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

TEST(AudioSourceMixTest, ThreeDSourceFollowsItsTransformAndTheEarsFollowTheCamera) {
    WorldWaveSession session;
    ASSERT_TRUE(session.Opened());
    // Each mark closes one window and opens the next: the source's position between marks[i] and
    // marks[i + 1] is the one set just before that stretch was run.
    std::vector<double> marks;
    {
        Engine::World& world = session.World();
        GameObject& camera = world.CreateObject("Main Camera");
        camera.AddComponent<AudioListener>();
        GameObject& ghost = world.CreateObject("Ghost");
        // The mouth gets no position of its own, so it lies at the ghost's. Only the ghost is
        // moved afterwards, which makes the source follow its parent's transform.
        GameObject& mouth = world.CreateObject("Mouth", &ghost.GetTransform());
        ghost.GetTransform().SetPosition({0, 0, 1});
        AudioSource& source = mouth.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.5f));
        source.SetLoop(true);
        // With the blend at 1 the source is fully spatial, so distance and direction shape what is
        // heard; at the default of 0 the moves below would not be tested.
        source.SetSpatialBlend(1.0f);
        source.SetMinDistance(1.0f);
        source.SetMaxDistance(50.0f);
        marks.push_back(session.Run(0.1));
        source.Play();  // straight ahead, at the edge of full loudness
        marks.push_back(session.Run(0.35));
        ghost.GetTransform().SetPosition({0, 0, 4});  // the parent moves: 4 units ahead
        marks.push_back(session.Run(0.35));
        ghost.GetTransform().SetPosition({4, 0, 0});  // 4 units to the right
        marks.push_back(session.Run(0.35));
        camera.GetTransform().SetEulerAngles({0, 180, 0});  // turned round: now on the left
        marks.push_back(session.Run(0.35));
    }
    const Sound mix = session.Finish();
    ASSERT_FALSE(mix.Mono.empty());
    // Here Configure is used for the path of the finished file, which is read again channel by
    // channel because the mono mix cannot tell left from right.
    const std::string& file = AudioTest::WaveCapture::Configure();
    const Sound left = AudioTest::ReadChannel(file, 0);
    const Sound right = AudioTest::ReadChannel(file, 1);
    const double offset = Offset(mix, marks[0]);
    const Window near = Between(offset, marks[0], marks[1]);
    const Window far = Between(offset, marks[1], marks[2]);
    const Window onRight = Between(offset, marks[2], marks[3]);
    const Window onLeft = Between(offset, marks[3], marks[4]);
    const double nearLevel = Rms(mix, near);
    ASSERT_GT(nearLevel, 0.05);
    RecordProperty("gain_at_4", std::to_string(Rms(mix, far) / nearLevel));
    // Loudness falls off as minimum distance over distance: at 4 units with a minimum of 1 that is
    // 1 / 4 = 0.25 of the level heard at 1 unit.
    EXPECT_NEAR(Rms(mix, far) / nearLevel, 0.25, 0.04);
    EXPECT_NEAR(Rms(left, near) / Rms(right, near), 1.0, 0.05) << "ahead should be centred";
    RecordProperty("right_over_left_when_right",
                   std::to_string(Rms(right, onRight) / Rms(left, onRight)));
    RecordProperty("left_over_right_when_turned",
                   std::to_string(Rms(left, onLeft) / Rms(right, onLeft)));
    // The source does not move between the last two windows, only the camera turns, so the swap of
    // the louder side comes from the listener's orientation alone.
    EXPECT_GT(Rms(right, onRight), 3.0 * Rms(left, onRight)) << "right of the camera";
    EXPECT_GT(Rms(left, onLeft), 3.0 * Rms(right, onLeft)) << "left once the camera turned";
}

}  // namespace
