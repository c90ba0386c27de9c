// A door's one-shot sounds as the mixer really plays them, mixed on a loopback device frame by
// frame: the locked rattle at the press, silence, the unlocking click, then the opening creak.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"
#include "tests/audio/SignalAnalysis.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using AudioTest::Db;

namespace {

TEST(DoorSoundsCapture, ALockedPressRattlesThenTheUnlockedDoorCreaksOpen) {
    GrimhaldeTest::PlayWorldOptions options;
    options.Audio = true;
    options.AudioSettings.Loopback = true;
    GrimhaldeTest::PlayWorld play(options);
    Engine::AudioSystem* audio = play.world.GetSystem<Engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->Device().IsLoopback()) << "the loopback mixer did not open";
    play.world.CreateScene("Hall");
    Engine::GameObject& ears = play.world.CreateObject("Ears");
    ears.GetTransform().SetPosition({0.55f, 1.2f, -1.2f});
    ears.AddComponent<Engine::AudioListener>();
    Engine::SceneLoader loader(play.assets);
    ASSERT_NE(loader.InstantiatePrefab(play.world, "prefabs/Door.json"), nullptr);
    Door* door = play.world.FindObjectByName("Door")->GetComponentInChildren<Door>();
    ASSERT_NE(door, nullptr);
    LockingMechanism& lock = *door->GetLockingMechanism();

    // Seconds of frames stepped, which is also how far the mix has got.
    const auto now = [&] { return play.world.GetClock().unscaledTime; };
    // Steps whole frames, so it can end up to a frame past the target; that is why each event's
    // time is read from now() and not taken from the target. The 1e-9 slack keeps rounding in the
    // summed clock from adding one more frame.
    const auto runUntil = [&](double until) {
        while (now() < until - 1e-9) {
            play.world.Step(1.0f / 60.0f);
        }
    };
    // This silent lead lets the first sample above the threshold be put down to the press.
    runUntil(0.3);
    lock.Lock();
    const double rattle = now();
    door->Interact(nullptr);
    // Leaves room for the rattle to die away: the quiet window measured below runs from 1.1 s
    // after the press to 0.05 s before the unlocking.
    runUntil(rattle + 1.6);
    const double unlock = now();
    lock.Unlock();
    runUntil(unlock + 0.8);
    const double creak = now();
    door->Interact(nullptr);
    runUntil(creak + 2.6);
    const double end = now();
    const std::vector<float> mixed = audio->TakeLoopbackMix();
    const AudioTest::Sound recording =
        AudioTest::FromInterleaved(mixed, 2, audio->Device().LoopbackRate());
    // The recording must be as long as the clock says, within a millisecond, because clock times
    // serve below as positions in it.
    ASSERT_NEAR(recording.Seconds(), end, 1e-3);
    // A press between frames is heard from the sample it was made at.
    const double heard = AudioTest::FirstAbove(recording, 1e-4);
    ASSERT_GE(heard, 0.0) << "nothing was heard";
    EXPECT_NEAR(heard, rattle, 0.01) << "the rattle starts at the press";
    const double rattling = AudioTest::Rms(recording, rattle, rattle + 0.6);
    // About 0.45 s long. The 0.05 s margin keeps the click out of the window.
    const double between = AudioTest::Rms(recording, rattle + 1.1, unlock - 0.05);
    const double clicking = AudioTest::Rms(recording, unlock, unlock + 0.3);
    const double creaking = AudioTest::Rms(recording, creak + 0.2, creak + 1.8);
    // The levels are recorded before the checks, so a failing run reports them too.
    RecordProperty("rattle_db", std::to_string(Db(rattling)));
    RecordProperty("between_db", std::to_string(Db(between)));
    RecordProperty("unlock_db", std::to_string(Db(clicking)));
    RecordProperty("creak_db", std::to_string(Db(creaking)));
    EXPECT_GT(Db(rattling), -45.0) << "the locked door rattles at the press";
    // Measured against the rattle, so the gap scales with loudness: a rattle at -30 dB needs a gap
    // below -60 dB, and a gap at -60 dB needs a click above -40 dB.
    EXPECT_LT(Db(between), Db(rattling) - 30.0) << "and then falls silent";
    EXPECT_GT(Db(clicking), Db(between) + 20.0) << "the lock clicks open";
    EXPECT_GT(Db(creaking), -45.0) << "the unlocked door creaks open";
    // Shows that the creak window, which ends 1.8 s after the press, lies wholly inside the
    // recording.
    EXPECT_GT(end - creak, 2.5);
}

}  // namespace
