// The volume options heard through a loopback mixer: a group at 0 is silent and the others play
// on at their level.
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/flow/GameOptions.h"
#include "game/ui/OptionsEffects.h"
#include "tests/audio/WorldLoopbackSession.h"

using namespace ProjectGrimhalde;
using AudioTest::ToneLevel;
using AudioTest::WorldLoopbackSession;
using Engine::AudioMixGroup;

namespace {

// One row of the test: the option set to 0 and which of the three tones must still be heard
// afterwards. Volume is a pointer to member, so a single test body can zero whichever option the
// row names.
struct VolumeCase {
    const char* Name;
    float PlayerOptions::*Volume;
    bool EffectsHeard;
    bool AmbienceHeard;
    bool VoiceHeard;
};

class OptionVolumes : public testing::TestWithParam<VolumeCase> {
protected:
    // The options are held statically, so the defaults go back here, or the zeroed volume would
    // carry over into the next test.
    void TearDown() override { GameOptions::Change(PlayerOptions{}, false); }
};

// One looping tone per group, each at its own pitch, so the mix tells them apart.
constexpr double kEffectsHz = 440.0;
constexpr double kAmbienceHz = 660.0;
constexpr double kVoiceHz = 990.0;

TEST_P(OptionVolumes, AGroupAtZeroIsSilentAndNoOtherIs) {
    const VolumeCase& c = GetParam();
    WorldLoopbackSession session;
    ASSERT_TRUE(session.Opened());
    GameOptions::Change(PlayerOptions{}, false);
    {
        // Clip, loop flag and mix group are all set inside the batch's scope, which closes before
        // the first Run.
        Engine::World::ConstructionBatch batch(session.World());
        session.World().CreateObject("Options").AddComponent<OptionsEffects>();
        for (const auto& [group, hz] : {std::pair{AudioMixGroup::Effects, kEffectsHz},
                                        std::pair{AudioMixGroup::Ambience, kAmbienceHz},
                                        std::pair{AudioMixGroup::Voice, kVoiceHz}}) {
            Engine::AudioSource& source =
                session.World().CreateObject("Tone").AddComponent<Engine::AudioSource>();
            source.SetClip(session.Sine({{1.0, hz}}, 0.3f));
            // Looping keeps the tone sounding through both runs, whatever the length of the clip.
            source.SetLoop(true);
            source.SetPlayOnAwake(true);
            source.SetMixGroup(group);
        }
    }
    // Run's result serves as a position in the recorded mix: the first run ends at "before", the
    // second at "after".
    const double before = session.Run(0.3);
    PlayerOptions options;
    options.*c.Volume = 0.0f;
    GameOptions::Change(options, false);
    const double after = session.Run(0.3);

    const AudioTest::Sound mix = session.Mix();
    const auto level = [&](double hz, double from, double to) {
        return ToneLevel(mix, hz, from, to);
    };
    for (const auto& [hz, heard] :
         {std::pair{kEffectsHz, c.EffectsHeard}, std::pair{kAmbienceHz, c.AmbienceHeard},
          std::pair{kVoiceHz, c.VoiceHeard}}) {
        SCOPED_TRACE(hz);
        const double full = level(hz, 0.1, before);
        // Without this floor a dead mix would pass the heard branch below, where 0 lies within 0
        // of 0.
        EXPECT_GT(full, 1e-3) << "every group plays at full volume by default";
        // The first 0.1 s after the change is left out, as at the start of the first run, so a
        // transition is not measured as a steady level.
        const double now = level(hz, before + 0.1, after);
        if (heard) {
            EXPECT_NEAR(now, full, full * 0.1);
        } else {
            // A factor of 1e-4 is 80 dB down: a tone measured at 0.3 before must now stay below
            // 0.00003.
            EXPECT_LT(now, full * 1e-4);
        }
    }
}

// Master must silence all three tones, while each other row silences its own group and leaves the
// other two. Names become part of the test name, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionVolumes,
    testing::Values(VolumeCase{"Master", &PlayerOptions::MasterVolume, false, false, false},
                    VolumeCase{"Ambience", &PlayerOptions::AmbienceVolume, true, false, true},
                    VolumeCase{"Effects", &PlayerOptions::EffectsVolume, false, true, true},
                    VolumeCase{"Voice", &PlayerOptions::VoiceVolume, true, true, false}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.Name); });

}  // namespace
