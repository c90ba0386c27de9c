/*
 * Builds a torch in code on a ghost rig and checks its switching, its sound and clips, and what
 * its beam reports. Each test calls Build once, which prepares the save, the rig and the torch and
 * runs one frame; the test then clicks the button and lets game time pass. Results are read from
 * the torch's parts, from the list of switch events and from a log of game events. The ghost comes
 * only when a test calls for her.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/ghost/Flashlight.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/GhostRig.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameEventLog;
using GrimhaldeTest::GameTestWorld;
using GrimhaldeTest::GhostRig;
using GrimhaldeTest::GhostRigOptions;
using GrimhaldeTest::RunGameTime;

namespace {

constexpr float Frame = 0.02f;

// A clip that moves nothing: the tests only ask which one is playing. Finish comes last, once the
// name and length are set.
std::shared_ptr<Engine::AnimationClip> Clip(const char* name) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->Name = name;
    clip->Length = 0.3f;
    clip->Finish();
    return clip;
}

/// The player's torch in front of him, looking along +Z, with the ghost somewhere ahead.
class FlashlightTest : public testing::Test {
protected:
    // The order matters: the progress must be set before the torch wakes, since the torch reads it
    // as it starts.
    void Build(bool hasProgress, glm::vec3 ghostAt = {0.0f, 1.0f, 3.0f}) {
        GrimhaldeTest::ResetRun(_folder.Path());
        Engine::GameObject& saves = _test.world.CreateObject("Saves");
        saves.AddComponent<SaveLoadSystem>().Load();
        SaveLoadSystem::Instance()->SavableData().HasProgress = hasProgress;
        _test.Floor();

        GhostRigOptions options;
        // Without her schedule she can't turn up during a test by chance.
        options.Scheduler = false;
        options.GhostAt = ghostAt;
        _rig = std::make_unique<GhostRig>(_test, options);
        _log = std::make_unique<GameEventLog>(*_test.dispatcher);

        _button = &_test.world.CreateObject("FlashlightButton").AddComponent<Engine::Button>();
        Engine::GameObject& torch = _test.world.CreateObject("Flashlight", _rig->player);
        // Kept inactive while its parts are added, so that it does not start before Setup has
        // handed them over. It is switched on at the end of Build, when the subscriptions are in
        // place too and can catch a switch at the start.
        torch.SetActive(false);
        torch.GetTransform().SetLocalPosition({0.0f, 0.6f, 0.0f});
        _animation = &torch.AddComponent<Engine::AnimationPlayer>();
        _animation->AddClip(Clip("Flashlight Taking"));
        _animation->AddClip(Clip("Flashlight Removing"));
        _click = &torch.AddComponent<Engine::AudioSource>();
        // 2205 samples at 44100 a second make a click of 0.05 s.
        std::vector<float> samples(2205, 0.1f);
        _click->SetClip(Engine::AudioClipAsset::FromClip(Engine::AudioClip::FromSamples(
            Engine::AudioSystem::SilentDevice(), "click", samples, 1, 44100)));
        Engine::GameObject& beam = _test.world.CreateObject("BeamRay", &torch.GetTransform());
        _detector = &beam.AddComponent<Raycaster>();
        _detector->Configure(0.3f, 5.0f, true);
        // Starts disabled, so an enabled detector later proves that the torch switched it on.
        _detector->SetEnabled(false);
        _flashlight = &torch.AddComponent<Flashlight>();
        _flashlight->Setup(_button, _animation, nullptr, _click, _detector);
        _flashlight->Enabled.SubscribeCallable(this, [this] { _switches.push_back("Enabled"); });
        _flashlight->Disabled.SubscribeCallable(this, [this] { _switches.push_back("Disabled"); });
        torch.SetActive(true);
        _test.Step(Frame);
    }

    // Members are destroyed in reverse order: the log and the rig go before the world they were
    // built on, and the folder goes last.
    GrimhaldeTest::TemporaryFolder _folder;
    GameTestWorld _test;
    std::unique_ptr<GhostRig> _rig;
    std::unique_ptr<GameEventLog> _log;
    Engine::Button* _button = nullptr;
    Engine::AnimationPlayer* _animation = nullptr;
    Engine::AudioSource* _click = nullptr;
    Raycaster* _detector = nullptr;
    Flashlight* _flashlight = nullptr;
    std::vector<std::string> _switches;
};

TEST_F(FlashlightTest, ANewGameStartsWithTheTorchOffSilentAndNoDefence) {
    Build(false);
    EXPECT_FALSE(_flashlight->IsEnabled());
    EXPECT_FALSE(_detector->Enabled());
    EXPECT_FALSE(_click->IsPlaying());
    EXPECT_FALSE(_animation->IsPlaying());
    // She stands in front of the torch, so the zero below comes from the torch being off and not
    // from an empty view.
    _rig->ghost->Appear();
    RunGameTime(_test, 2.0, Frame);
    EXPECT_EQ(_log->Count(GameEvent::LightHitsGrimhalde), 0) << "off, the torch sees nothing";
}

TEST_F(FlashlightTest, RecordedProgressSwitchesItOnAsTheSceneStarts) {
    Build(true);
    EXPECT_TRUE(_flashlight->IsEnabled());
    EXPECT_TRUE(_detector->Enabled());
    EXPECT_TRUE(_click->IsPlaying());
    EXPECT_TRUE(_animation->IsPlaying("Flashlight Taking"));
    EXPECT_EQ(_switches, (std::vector<std::string>{"Enabled"}));
}

TEST_F(FlashlightTest, EachPressClicksAndTogglesWithItsClip) {
    Build(false);
    ASSERT_TRUE(_button->Click());
    EXPECT_TRUE(_click->IsPlaying());
    EXPECT_TRUE(_animation->IsPlaying("Flashlight Taking"));
    EXPECT_TRUE(_detector->Enabled());
    // Silences the first click, so that a playing sound after the second press must be a new one.
    _click->Stop();
    ASSERT_TRUE(_button->Click());
    EXPECT_TRUE(_click->IsPlaying());
    EXPECT_TRUE(_animation->IsPlaying("Flashlight Removing"));
    EXPECT_FALSE(_detector->Enabled());
    EXPECT_FALSE(_flashlight->IsEnabled());
    EXPECT_EQ(_switches, (std::vector<std::string>{"Enabled", "Disabled"}));
}

TEST_F(FlashlightTest, TheBeamOnHerAnnouncesOneHitPerEncounter) {
    Build(false, {0.0f, 1.0f, 3.0f});
    _rig->ghost->Appear();
    _rig->chasing->SetEnabled(false);  // she holds still in the beam
    _button->Click();
    // 0.3 s less two frames is 0.26 s, or 13 frames, which stops just short of the first probe.
    RunGameTime(_test, 0.3 - 2.0 * Frame, Frame);
    EXPECT_EQ(_log->Count(GameEvent::LightHitsGrimhalde), 0) << "the first probe waits an interval";
    RunGameTime(_test, 2.0, Frame);
    EXPECT_EQ(_log->Count(GameEvent::LightHitsGrimhalde), 1);
    EXPECT_EQ(_rig->ghost->State(), GrimhaldeState::Absent);
}

struct BeamCase {
    const char* Name;
    const char* Tag;
    float Distance;
};

class FlashlightBeam : public FlashlightTest, public testing::WithParamInterface<BeamCase> {};

TEST_P(FlashlightBeam, AnythingElseOrTooFarIsIgnored) {
    const BeamCase& c = GetParam();
    // Puts her start out of reach: for a distance of 2 she begins at z 15, so only the object
    // placed below can meet the beam.
    Build(false, {0.0f, 1.0f, 3.0f + c.Distance + 10.0f});
    if (std::string(c.Tag) == "Grimhalde") {
        // For 5.5 her centre lies at z 5.8, beyond the 5.0 set as the ray's length.
        _rig->ghostObject->GetTransform().SetPosition({0.0f, 1.0f, c.Distance + 0.3f});
        _rig->ghost->Appear();
        _rig->chasing->SetEnabled(false);
    } else {
        // The box is 0.5 deep, so its near face lies exactly at the distance: for 2.0 the centre
        // is at 2.25.
        _test.Box("Thing", {0.0f, 1.0f, c.Distance + 0.25f}, {1.0f, 2.0f, 0.5f}).SetTag(c.Tag);
    }
    _button->Click();
    // Time for about six probes at 0.3 s each, so one early miss can't pass for being ignored.
    RunGameTime(_test, 2.0, Frame);
    EXPECT_EQ(_log->Count(GameEvent::LightHitsGrimhalde), 0);
}

INSTANTIATE_TEST_SUITE_P(Flashlight, FlashlightBeam,
                         testing::Values(BeamCase{"AWall", "Wall", 2.0f},
                                         BeamCase{"Furniture", "Furniture", 2.0f},
                                         BeamCase{"HerBeyondTheRay", "Grimhalde", 5.5f}),
                         [](const testing::TestParamInfo<BeamCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
