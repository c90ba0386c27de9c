// Audio sources in a World built in code, mixed on a loopback device: what the game's calls on a
// source really put into the mix. The mixer itself is measured on bare voices
// (AudioVoiceMixTest); here, that a source hands its calls on and adds its object's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"
#include "tests/audio/LoopbackSession.h"
#include "tests/audio/MixWindows.h"
#include "tests/audio/WorldLoopbackSession.h"

namespace {

using AudioTest::Between;
using AudioTest::LoopbackSession;
using AudioTest::Rms;
using AudioTest::Silent;
using AudioTest::Sound;
using AudioTest::ToneLevel;
using AudioTest::Window;
using AudioTest::WorldLoopbackSession;
using Engine::AudioListener;
using Engine::AudioSource;
using Engine::AudioVoice;
using Engine::GameObject;

// Makes the same calls on a source in a world and on a bare voice, each on its own loopback
// device, then compares the two mixes sample by sample. Both sessions must advance by the same
// steps, or the mixes would not line up.
TEST(AudioSourceMixTest, HandsEveryCallOnToItsVoiceSampleForSample) {
    WorldLoopbackSession world;
    LoopbackSession bare;
    ASSERT_TRUE(world.Opened());
    ASSERT_TRUE(bare.Opened());
    // 440 Hz, then 660 Hz: a clip that waited while muted would be heard at the wrong tone.
    const std::vector<std::pair<double, double>> tune = {{0.5, 440.0}, {2.5, 660.0}};
    const std::vector<std::pair<double, double>> shot = {{0.4, 550.0}};
    AudioSource& source = world.World().CreateObject("Radio").AddComponent<AudioSource>();
    source.SetClip(world.Sine(tune, 0.4f));
    // Each session gets its own copy of the shot, with the same tone, length and peak, because a
    // clip is made for one device.
    const auto sourceShot = world.Sine(shot, 0.3f);
    AudioVoice voice(bare.Device());
    voice.SetClip(AudioTest::SineClip(bare.Device(), tune, 0.4f));
    const auto voiceShot = AudioTest::SineClip(bare.Device(), shot, 0.3f);
    struct Call {
        const char* What;
        std::function<void()> OnSource;
        std::function<void()> OnVoice;
    };
    // The rows build on each other. The clip stands near 0.24 s after the first (0.3 s at pitch
    // 0.8) and 0.48 s after the second. The muted row takes it past the change of tone at 0.5 s to
    // 0.72 s, so the fourth row must be heard at 660 Hz.
    const Call calls[] = {
        {"play at pitch 0.8",
         [&] {
             source.SetPitch(0.8f);
             source.Play();
         },
         [&] {
             voice.SetPitch(0.8f);
             voice.Play();
         }},
        {"half volume with a one-shot at scale 2",
         [&] {
             source.SetVolume(0.5f);
             // The shot lasts 0.4 / 0.8 = 0.5 s, so the next row mutes it while it still sounds,
             // and it is over before the volume returns. Its peak is 0.3 * 2 * 0.5 = 0.3, which
             // with the tune's 0.2 stays below full scale.
             source.PlayOneShot(sourceShot, 2.0f);
         },
         [&] {
             voice.SetVolume(0.5f);
             voice.PlayOneShot(voiceShot, 2.0f);
         }},
        {"volume 0", [&] { source.SetVolume(0.0f); }, [&] { voice.SetVolume(0.0f); }},
        {"volume 1, looping, pitch 1",
         [&] {
             source.SetVolume(1.0f);
             source.SetLoop(true);
             source.SetPitch(1.0f);
         },
         [&] {
             voice.SetVolume(1.0f);
             voice.SetLoop(true);
             voice.SetPitch(1.0f);
         }},
        {"stop", [&] { source.Stop(); }, [&] { voice.StopAll(); }},
    };
    // A silent lead in both sessions, so that the first call falls at 0.1 s of either mix.
    world.Run(0.1);
    bare.Wait(0.1);
    for (const Call& call : calls) {
        // The last row pairs the source's Stop with the voice's StopAll, since stopping a source
        // also ends its one-shots.
        call.OnSource();
        call.OnVoice();
        world.Run(0.3);
        bare.Wait(0.3);
        EXPECT_EQ(source.IsPlaying(), voice.IsPlaying()) << call.What;
        EXPECT_NEAR(source.Time(), voice.PlaybackPosition(), 1e-6) << call.What;
    }
    const Sound fromSource = world.Mix();
    const Sound fromVoice = bare.Mix();
    // The loop below indexes both mixes with one counter, so unequal lengths have to end the test
    // here.
    ASSERT_EQ(fromSource.Mono.size(), fromVoice.Mono.size());
    // Two silent mixes would also be equal. This window is the first row, from Play at 0.1 s to
    // the next call at 0.4 s.
    EXPECT_GT(Rms(fromVoice, 0.1, 0.4), 0.05) << "the voice was heard";
    double worst = 0.0;
    for (size_t i = 0; i < fromSource.Mono.size(); ++i) {
        // Keeps the largest single difference, so one wrong sample is not averaged away.
        worst = std::max(worst, double(std::fabs(fromSource.Mono[i] - fromVoice.Mono[i])));
    }
    EXPECT_LT(worst, 1e-6) << "the source's mix differs from its voice's";
}

TEST(AudioSourceMixTest, SourceOnAnInactiveObjectIsSilentUntilActivated) {
    WorldLoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double activate = 0, end = 0;
    // Both flags start at the value that fails, so a pass has to come from the source's own
    // answers.
    bool playingWhileInactive = true, playingActive = false;
    {
        GameObject& object = session.World().CreateObject("Voices");
        // Switched off before the component is added, so the source does not awake until the
        // activation below, when its clip and play-on-awake flag are already set.
        object.SetActive(false);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.5f));
        source.SetLoop(true);
        source.SetPlayOnAwake(true);
        session.Run(0.1);
        // Play and PlayOneShot are both refused on an inactive object. The 0.4 s that follow would
        // reveal either of them in the mix.
        source.Play();
        source.PlayOneShot(session.Sine({{1.0, 660.0}}, 0.5f));
        playingWhileInactive = source.IsPlaying();
        activate = session.Run(0.4);
        object.SetActive(true);  // plays on awake
        playingActive = source.IsPlaying();
        end = session.Run(0.3);
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    EXPECT_FALSE(playingWhileInactive);
    EXPECT_TRUE(playingActive);
    // The window starts at 0, so it covers the time before the refused calls as well as after
    // them, and ends a margin before the activation.
    EXPECT_LT(Rms(mix, 0.0, activate - AudioTest::Margin), Silent);
    // A sine with peak 0.5 has an RMS of about 0.35, so 0.1 leaves ample room.
    EXPECT_GT(Rms(mix, Between(activate, end)), 0.1);
}

// One way to end a source's sound. OneShotGoesOn tells whether a one-shot started beside the clip
// should still be heard afterwards.
struct EndCase {
    const char* Name;
    // The session is passed too, because destroying goes through its world and a replacement clip
    // is made by it.
    std::function<void(WorldLoopbackSession&, AudioSource&)> Act;
    bool OneShotGoesOn;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.Name;
}

class AudioSourceEndTest : public ::testing::TestWithParam<EndCase> {};

// Clip and one-shot have different tones, so each can be followed by itself in one mix. They last
// 1 s, looped, and 3 s, while only 0.7 s are mixed after Play, so neither can fall silent by
// running out.
TEST_P(AudioSourceEndTest, SilencesTheClip) {
    const EndCase& c = GetParam();
    WorldLoopbackSession session;
    ASSERT_TRUE(session.Opened());
    double play = 0, act = 0, end = 0;
    {
        GameObject& parent = session.World().CreateObject("Room");
        // The speaker hangs under a parent so that the DeactivateParent case has something above
        // it to switch off.
        GameObject& object = session.World().CreateObject("Speaker", &parent.GetTransform());
        AudioSource& source = object.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.3f));
        source.SetLoop(true);
        play = session.Run(0.1);
        source.Play();
        source.PlayOneShot(session.Sine({{3.0, 660.0}}, 0.3f));
        act = session.Run(0.35);
        // Some cases destroy the source or its object, so the reference must not be used after
        // this call.
        c.Act(session, source);
        end = session.Run(0.35);  // steps frames, so deferred destruction happens
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    const Window before = Between(play, act);
    const Window after = Between(act, end);
    // Both tones must be present first, or their absence later would prove nothing.
    EXPECT_GT(ToneLevel(mix, 440.0, before.From, before.To), 1e-3);
    EXPECT_GT(ToneLevel(mix, 660.0, before.From, before.To), 1e-3);
    // Measured by tone and not by overall level, because after a clip change the one-shot still
    // sounds at 660 Hz.
    EXPECT_LT(ToneLevel(mix, 440.0, after.From, after.To), 1e-5) << "the clip plays on";
    if (c.OneShotGoesOn) {
        EXPECT_GT(ToneLevel(mix, 660.0, after.From, after.To), 1e-3) << "the one-shot was cut";
    } else {
        // With nothing left to play, the overall level is checked, which would also catch sound at
        // other frequencies.
        EXPECT_LT(Rms(mix, after), Silent) << "something still sounds";
    }
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores, and they must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Ends, AudioSourceEndTest,
    ::testing::Values(
        EndCase{"Stop", [](WorldLoopbackSession&, AudioSource& s) { s.Stop(); }, false},
        EndCase{"DeactivateObject",
                [](WorldLoopbackSession&, AudioSource& s) { s.GetGameObject().SetActive(false); },
                false},
        EndCase{"DeactivateParent",
                [](WorldLoopbackSession&, AudioSource& s) {
                    // The speaker's own active flag is not touched; it falls silent because its
                    // parent is inactive.
                    s.GetTransform().Parent()->GetGameObject().SetActive(false);
                },
                false},
        EndCase{"DisableComponent",
                [](WorldLoopbackSession&, AudioSource& s) { s.SetEnabled(false); }, false},
        EndCase{
            "DestroyObject",
            [](WorldLoopbackSession& w, AudioSource& s) { w.World().Destroy(s.GetGameObject()); },
            false},
        EndCase{"DestroyComponent",
                [](WorldLoopbackSession& w, AudioSource& s) { w.World().Destroy(s); }, false},
        EndCase{"ChangeClip",
                [](WorldLoopbackSession& w, AudioSource& s) {
                    // No Play follows, so the new 550 Hz clip does not start. Only the old clip
                    // ends, and this is the one case where the one-shot goes on.
                    s.SetClip(w.Sine({{1.0, 550.0}}, 0.3f));
                },
                true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.Name); });

// Plays one looping clip through four poses of 0.35 s each. The marks are the borders between
// them: pose i is heard from marks[i] to marks[i + 1].
TEST(AudioSourceMixTest, ThreeDSourceFollowsItsTransformAndTheEarsFollowTheCamera) {
    WorldLoopbackSession session;
    ASSERT_TRUE(session.Opened());
    std::vector<double> marks;
    {
        Engine::World& world = session.World();
        GameObject& camera = world.CreateObject("Main Camera");
        camera.AddComponent<AudioListener>();
        GameObject& ghost = world.CreateObject("Ghost");
        // The mouth has no offset of its own, so it stands where the ghost stands. Only the ghost
        // is moved below, which makes the source depend on its world position.
        GameObject& mouth = world.CreateObject("Mouth", &ghost.GetTransform());
        ghost.GetTransform().SetPosition({0, 0, 1});
        AudioSource& source = mouth.AddComponent<AudioSource>();
        source.SetClip(session.Sine({{1.0, 440.0}}, 0.5f));
        source.SetLoop(true);
        source.SetSpatialBlend(1.0f);
        // Full loudness up to 1 unit, then 1 / distance: the pose 4 units ahead should have a gain
        // of 0.25.
        source.SetMinDistance(1.0f);
        source.SetMaxDistance(50.0f);
        marks.push_back(session.Run(0.1));
        source.Play();  // straight ahead, at the edge of full loudness
        marks.push_back(session.Run(0.35));
        ghost.GetTransform().SetPosition({0, 0, 4});  // the parent moves: 4 units ahead
        marks.push_back(session.Run(0.35));
        ghost.GetTransform().SetPosition({4, 0, 0});  // 4 units to the right
        marks.push_back(session.Run(0.35));
        // The source stays at (4, 0, 0) and only the ears turn, so the distance is still 4 and
        // just the side changes.
        camera.GetTransform().SetEulerAngles({0, 180, 0});  // turned round: now on the left
        marks.push_back(session.Run(0.35));
    }
    const Sound mix = session.Mix();
    ASSERT_FALSE(mix.Mono.empty());
    // Loudness is judged on the mono mix, the side on the separate channels.
    const Sound left = session.Channel(0);
    const Sound right = session.Channel(1);
    const Window near = Between(marks[0], marks[1]);
    const Window far = Between(marks[1], marks[2]);
    const Window onRight = Between(marks[2], marks[3]);
    const Window onLeft = Between(marks[3], marks[4]);
    const double nearLevel = Rms(mix, near);
    // The near level divides the far one below, so it has to be well above zero.
    ASSERT_GT(nearLevel, 0.05);
    RecordProperty("gain_at_4", std::to_string(Rms(mix, far) / nearLevel));
    EXPECT_NEAR(Rms(mix, far) / nearLevel, 0.25, 0.01);
    EXPECT_NEAR(Rms(left, near) / Rms(right, near), 1.0, 0.01) << "ahead should be centred";
    RecordProperty("right_over_left_when_right",
                   std::to_string(Rms(right, onRight) / Rms(left, onRight)));
    RecordProperty("left_over_right_when_turned",
                   std::to_string(Rms(left, onLeft) / Rms(right, onLeft)));
    EXPECT_GT(Rms(right, onRight), 3.0 * Rms(left, onRight)) << "right of the camera";
    EXPECT_GT(Rms(left, onLeft), 3.0 * Rms(right, onLeft)) << "left once the camera turned";
}

}  // namespace
