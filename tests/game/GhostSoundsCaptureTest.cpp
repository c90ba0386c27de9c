// Her scream and the catch's sound as the mixer really plays them, mixed on a loopback device
// frame by frame with her an arm's length beside the player: loud, but never at the top of the
// scale (a clipped scream crackles instead of screaming).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/ghost/Grimhalde.h"
#include "tests/audio/SignalAnalysis.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using AudioTest::Db;

namespace {

TEST(GhostSoundsCapture, HerScreamAndTheCatchPeakAtMostMinusOneDecibelOfFullScale) {
    GrimhaldeTest::PlayWorldOptions options;
    options.Audio = true;
    options.AudioSettings.Loopback = true;
    GrimhaldeTest::PlayWorld play(options);
    Engine::AudioSystem* audio = play.world.GetSystem<Engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->Device().IsLoopback()) << "the loopback mixer did not open";
    play.world.CreateScene("Hall");
    // She is on his left, inside her voice's full-volume distance: the left channel hears her
    // whole.
    Engine::GameObject& ears = play.world.CreateObject("Ears");
    ears.GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
    ears.AddComponent<Engine::AudioListener>();
    Engine::SceneLoader loader(play.assets);
    ASSERT_NE(loader.InstantiatePrefab(play.world, "prefabs/Grimhalde.json"), nullptr);
    Grimhalde* ghost = play.world.FindObjectByName("Grimhalde")->GetComponent<Grimhalde>();
    ASSERT_NE(ghost, nullptr);

    const auto now = [&] { return play.world.GetClock().unscaledTime; };
    const auto runUntil = [&](double until) {
        while (now() < until - 1e-9) {
            play.world.Step(1.0f / 60.0f);
        }
    };
    runUntil(0.3);
    const double scream = now();
    ghost->Scream();
    runUntil(scream + 1.6);
    const double caught = now();
    ghost->CatchPlayer();
    runUntil(caught + 1.6);
    const std::vector<float> mixed = audio->TakeLoopbackMix();
    const int rate = audio->Device().LoopbackRate();
    // Each channel on its own: the average of two could hide one that clips.
    const auto peakDb = [&](double from, double to) {
        double peak = 0.0;
        const auto first = static_cast<std::size_t>(from * rate) * 2;
        const auto end = std::min(static_cast<std::size_t>(to * rate) * 2, mixed.size());
        for (std::size_t i = first; i < end; ++i) {
            peak = std::max(peak, double(std::fabs(mixed[i])));
        }
        return Db(peak);
    };
    const double screamDb = peakDb(scream, caught);
    const double caughtDb = peakDb(caught, caught + 1.6);
    RecordProperty("scream_peak_db", std::to_string(screamDb));
    RecordProperty("caught_peak_db", std::to_string(caughtDb));
    EXPECT_LE(screamDb, -1.0) << "her scream";
    EXPECT_GT(screamDb, -9.0) << "and still loud";
    EXPECT_LE(caughtDb, -1.0) << "the catch";
}

}  // namespace
