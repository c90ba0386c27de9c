// A door's one-shot sounds as the mixer really plays them, recorded through OpenAL Soft's wave
// writer: the locked rattle at the press, silence, the unlocking click, then the opening creak.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"
#include "tests/audio/SignalAnalysis.h"
#include "tests/audio/WaveCapture.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using AudioTest::Db;

namespace {

// The block below runs in real time, because the sound is recorded as it plays; what follows the
// block only analyses the recording.
TEST(DoorSoundsCapture, ALockedPressRattlesThenTheUnlockedDoorCreaksOpen) {
    AudioTest::WaveCapture::Configure();
    // Seconds on the test's own clock, declared outside the block because the measurements need
    // them after the world is gone.
    double rattle = 0.0, unlock = 0.0, creak = 0.0, end = 0.0;
    {
        GrimhaldeTest::PlayWorldOptions options;
        options.Audio = true;
        GrimhaldeTest::PlayWorld play(options);
        Engine::AudioSystem* audio = play.world.GetSystem<Engine::AudioSystem>();
        // A machine where the audio device can't open skips the test, so a missing device is not
        // reported as a silent door.
        if (audio == nullptr || audio->IsSilent()) {
            GTEST_SKIP() << "the wave writer did not open";
        }
        play.world.CreateScene("Hall");
        Engine::GameObject& ears = play.world.CreateObject("Ears");
        ears.GetTransform().SetPosition({0.55f, 1.2f, -1.2f});
        ears.AddComponent<Engine::AudioListener>();
        Engine::SceneLoader loader(play.assets);
        ASSERT_NE(loader.InstantiatePrefab(play.world, "prefabs/Door.json"), nullptr);
        Door* door = play.world.FindObjectByName("Door")->GetComponentInChildren<Door>();
        ASSERT_NE(door, nullptr);
        LockingMechanism& lock = *door->GetLockingMechanism();

        const double start = AudioTest::WallSeconds();
        const auto now = [&] { return AudioTest::WallSeconds() - start; };
        double last = now();
        // Each step gets the time really elapsed since the last one, so game time keeps pace with
        // the sound. The variable for the last time is shared between calls, so time spent between
        // two waits is stepped as well.
        const auto runUntil = [&](double until) {
            while (now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                const double t = now();
                play.world.Step(static_cast<float>(t - last));
                last = t;
            }
        };
        runUntil(0.3);
        lock.Lock();
        rattle = now();
        door->Interact(nullptr);
        runUntil(rattle + 1.6);
        unlock = now();
        lock.Unlock();
        runUntil(unlock + 0.8);
        creak = now();
        door->Interact(nullptr);
        // Runs past the end of the creak window, which closes 1.8 s after the press.
        runUntil(creak + 2.6);
        end = now();
    }
    const AudioTest::Sound recording = AudioTest::WaveCapture::Read();
    ASSERT_FALSE(recording.Mono.empty());
    // The recording began with the device, before the first press: line the clocks up there.
    const double shift = AudioTest::FirstAbove(recording, 1e-4) - rattle;
    ASSERT_GE(shift + rattle, 0.0) << "nothing was heard";
    const double rattling = AudioTest::Rms(recording, shift + rattle, shift + rattle + 0.6);
    // Starts 1.1 s after the press to let the rattle die away, and stops 0.05 s early to keep the
    // click out.
    const double between = AudioTest::Rms(recording, shift + rattle + 1.1, shift + unlock - 0.05);
    const double clicking = AudioTest::Rms(recording, shift + unlock, shift + unlock + 0.3);
    const double creaking = AudioTest::Rms(recording, shift + creak + 0.2, shift + creak + 1.8);
    RecordProperty("rattle_db", std::to_string(Db(rattling)));
    RecordProperty("between_db", std::to_string(Db(between)));
    RecordProperty("unlock_db", std::to_string(Db(clicking)));
    RecordProperty("creak_db", std::to_string(Db(creaking)));
    EXPECT_GT(Db(rattling), -45.0) << "the locked door rattles at the press";
    // The limit is relative: a rattle at -25 dB needs the pause below -55 dB.
    EXPECT_LT(Db(between), Db(rattling) - 30.0) << "and then falls silent";
    EXPECT_GT(Db(clicking), Db(between) + 20.0) << "the lock clicks open";
    EXPECT_GT(Db(creaking), -45.0) << "the unlocked door creaks open";
    EXPECT_GT(end - creak, 2.5);
}

}  // namespace
