// The radio's three switch-ons as the mixer really plays them, mixed on a loopback device frame
// by frame and measured: music, silence, the music again further on, then the slowed laugh.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/ghost/RadioPlaybackBehavior.h"
#include "game/ghost/RadioReceiver.h"
#include "tests/audio/SignalAnalysis.h"
#include "tests/game/ScareWorld.h"

using namespace ProjectGrimhalde;
using AudioTest::Db;
using AudioTest::Sound;
using GrimhaldeTest::ScareWorld;

namespace {

/// Normalised correlation of `a` from `aFrom` with `b` from `bFrom`, over `length` seconds.
double Correlation(const Sound& a, double aFrom, const Sound& b, double bFrom, double length) {
    const auto a0 = static_cast<size_t>(aFrom * a.SampleRate);
    const auto b0 = static_cast<size_t>(bFrom * b.SampleRate);
    const auto n = static_cast<size_t>(length * a.SampleRate);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n && a0 + i < a.Mono.size() && b0 + i < b.Mono.size(); ++i) {
        ab += double(a.Mono[a0 + i]) * b.Mono[b0 + i];
        aa += double(a.Mono[a0 + i]) * a.Mono[a0 + i];
        bb += double(b.Mono[b0 + i]) * b.Mono[b0 + i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

/// The best correlation of the recording at `at` with the clip anywhere within `slack` seconds
/// of `clipAt`.
double BestMatch(const Sound& recording, double at, const Sound& clip, double clipAt,
                 double slack) {
    double best = 0.0;
    for (double d = -slack; d <= slack; d += 1.0 / recording.SampleRate) {
        if (clipAt + d >= 0.0) {
            best = std::max(best, Correlation(recording, at, clip, clipAt + d, 0.25));
        }
    }
    return best;
}

struct Moments {
    double firstOn = 0.0, firstOff = 0.0, secondOn = 0.0, secondOff = 0.0, laugh = 0.0, end = 0.0;
    double musicAtSecondOn = 0.0;  // clip seconds the speaker reported
};

TEST(RadioCapture, ThreeSwitchOnsSoundAsMusicSilenceMusicFurtherOnAndTheLaugh) {
    Moments at;
    GrimhaldeTest::PlayWorldOptions options;
    options.Audio = true;
    options.AudioSettings.Loopback = true;
    ScareWorld scares(options);
    Engine::AudioSystem* audio = scares.play.world.GetSystem<Engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->Device().IsLoopback()) << "the loopback mixer did not open";
    Engine::GameObject& ears = scares.play.world.CreateObject("Ears");
    ears.GetTransform().SetPosition({0.0f, 0.3f, 1.0f});
    ears.AddComponent<Engine::AudioListener>();
    Engine::GameObject& radioObject = scares.Spawn("prefabs/RadioSet.json", {0, 0, 0});
    RadioReceiver* radio = radioObject.GetComponent<RadioReceiver>();
    // Seconds of frames stepped, which is also how far the mix has got.
    const auto now = [&] { return scares.play.world.GetClock().unscaledTime; };
    const auto runUntil = [&](double until) {
        while (now() < until - 1e-9) {
            scares.Step();
        }
    };
    const glm::vec3 doorway{0.0f, 1.0f, 1.5f};
    const auto walkIn = [&](double when) {
        scares.player->GetTransform().SetPosition(ScareWorld::Away);
        runUntil(when - 0.1);
        scares.player->GetTransform().SetPosition(doorway);
        const int before = radio->PlaybackBehavior()->PlaybacksCount();
        while (radio->PlaybackBehavior()->PlaybacksCount() == before && now() < when + 1.0) {
            scares.Step();
        }
        return now();
    };
    runUntil(0.05);  // the radio starts in the first frame
    at.firstOn = 0.0;
    runUntil(2.5);
    radio->Interact({});
    at.firstOff = now();
    at.secondOn = walkIn(4.0);
    at.musicAtSecondOn = radio->PlaybackBehavior()->Speaker()->Time();
    runUntil(6.5);
    radio->Interact({});
    at.secondOff = now();
    at.laugh = walkIn(8.0);
    runUntil(13.0);
    at.end = now();
    const std::vector<float> mixed = audio->TakeLoopbackMix();
    const Sound recording = AudioTest::FromInterleaved(mixed, 2, audio->Device().LoopbackRate());
    ASSERT_NEAR(recording.Seconds(), at.end, 1e-3);
    // The first frame's sound is mixed from the start, so the mix and the frames' time agree.
    const double onset = AudioTest::FirstAbove(recording, 1e-4);
    ASSERT_GE(onset, 0.0) << "nothing was heard";
    EXPECT_LT(onset, 1.0 / 60.0) << "the music starts in the first frame";
    const Sound music =
        AudioTest::ReadSound(std::string(GRIMHALDE_ASSETS_DIR) + "/audio/radio_music_loop.ogg");
    const Sound laugh =
        AudioTest::ReadSound(std::string(GRIMHALDE_ASSETS_DIR) + "/audio/laughter.ogg");

    const double firstMusic = AudioTest::Rms(recording, 0.5, at.firstOff - 0.1);
    // Each switching clicks (under half a second); the windows start after it.
    const double muted = AudioTest::Rms(recording, at.firstOff + 0.6, at.secondOn - 0.1);
    const double secondMusic = AudioTest::Rms(recording, at.secondOn + 0.6, at.secondOff - 0.1);
    const double mutedAgain = AudioTest::Rms(recording, at.secondOff + 0.6, at.laugh - 0.1);
    const double laughing = AudioTest::Rms(recording, at.laugh + 0.6, at.laugh + 3.0);
    RecordProperty("music_db", std::to_string(Db(firstMusic)));
    RecordProperty("muted_db", std::to_string(Db(muted)));
    RecordProperty("music_again_db", std::to_string(Db(secondMusic)));
    RecordProperty("laugh_db", std::to_string(Db(laughing)));
    EXPECT_GT(Db(firstMusic), -40.0) << "music is heard at once";
    EXPECT_LT(Db(muted), Db(firstMusic) - 60.0) << "switched off is silent";
    EXPECT_NEAR(Db(secondMusic), Db(firstMusic), 4.0);
    EXPECT_LT(Db(mutedAgain), Db(firstMusic) - 60.0);

    // The second switch-on picks the music up where it ran on to while muted.
    const double further =
        BestMatch(recording, at.secondOn + 0.3, music, at.musicAtSecondOn + 0.3, 0.002);
    const double fromTheTop = BestMatch(recording, at.secondOn + 0.3, music, 0.3, 0.002);
    RecordProperty("match_further_on", std::to_string(further));
    RecordProperty("match_from_the_top", std::to_string(fromTheTop));
    EXPECT_GT(at.musicAtSecondOn, at.secondOn - 0.2) << "clip time ran on while muted";
    EXPECT_GT(further, 0.8);
    EXPECT_LT(fromTheTop, 0.5);

    // The laugh: the music is gone, and what sounds is the clip at 0.4 of the music's gain,
    // stretched by the pitch of 0.8.
    const double musicGain = firstMusic / AudioTest::Rms(music, 0.5, at.firstOff - 0.1);
    const double laughGain = laughing / AudioTest::Rms(laugh, 0.6 * 0.8, 3.0 * 0.8);
    RecordProperty("laugh_to_music_gain", std::to_string(laughGain / musicGain));
    EXPECT_NEAR(laughGain / musicGain, 0.4, 0.02);
    double lastLoud = at.laugh;
    const double loud = AudioTest::Peak(recording) * 0.05;
    for (double t = at.laugh; t + 0.02 < at.end; t += 0.02) {
        if (AudioTest::Rms(recording, t, t + 0.02) > loud * 0.3) {
            lastLoud = t;
        }
    }
    RecordProperty("laugh_seconds", std::to_string(lastLoud - at.laugh));
    EXPECT_GT(lastLoud - at.laugh, laugh.Seconds() / 0.8 - 0.8) << "slowed to 0.8";
    EXPECT_LT(lastLoud - at.laugh, laugh.Seconds() / 0.8 + 0.6) << "and heard once";
}

}  // namespace
