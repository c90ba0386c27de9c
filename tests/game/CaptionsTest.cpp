// The caption line: every captioned sound shows its caption while captions are on, a 3D sound
// says where it lies for the ears, and what matters more is not covered by what matters less.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameOptions.h"
#include "game/ui/CaptionDisplay.h"
#include "game/ui/SoundCaptionTable.h"

using namespace ProjectGrimhalde;

namespace {

constexpr float Frame = 0.02f;

// 4410 samples at 44100 a second last 0.1 s, which is five frames. A caption's time on screen is
// checked against ShownSeconds and not against this length.
std::shared_ptr<Engine::AudioClipAsset> Clip(const std::string& name) {
    const std::vector<float> samples(4410, 0.1f);
    return Engine::AudioClipAsset::FromClip(
        Engine::AudioClip::FromSamples(Engine::AudioSystem::SilentDevice(), name, samples, 1,
                                       44100),
        "audio/" + name + ".ogg");
}

/// Ears at the origin looking along +Z (right is +X), and the HUD's caption line.
class CaptionsTest : public testing::Test {
protected:
    // The audio system is forced silent, so no sound device is needed, and it is added before the
    // listener and the sources that use it. Captions are off by default and must be switched on
    // before the first frame.
    CaptionsTest() {
        Engine::AudioDeviceSettings settings;
        settings.ForceSilent = true;
        world.AddSystem<Engine::AudioSystem>(settings);
        world.CreateScene("Test");
        world.CreateObject("Ears").AddComponent<Engine::AudioListener>();
        Engine::GameObject& line = world.CreateObject("CaptionDisplay");
        label = &line.AddComponent<Engine::TextLabel>();
        captions = &line.AddComponent<CaptionDisplay>();
        captions->SetLabel(label);
        SetCaptions(true);
        world.Step(Frame);
    }
    // The options are static and outlive the fixture, so the defaults are put back; otherwise
    // captions would stay on for whichever test runs next.
    ~CaptionsTest() override { GameOptions::Change(PlayerOptions{}, false); }

    static void SetCaptions(bool on) {
        PlayerOptions options;
        options.Captions = on;
        GameOptions::Change(options, false);
    }

    /// A source at `at`, 3D when `spatial`, that plays `clip` once (or as its loop).
    Engine::AudioSource& Source(const std::string& clip, glm::vec3 at, bool spatial,
                                bool loop = false) {
        Engine::GameObject& object = world.CreateObject("Source_" + clip);
        object.GetTransform().SetPosition(at);
        auto& source = object.AddComponent<Engine::AudioSource>();
        source.SetSpatialBlend(spatial ? 1.0f : 0.0f);
        source.SetMinDistance(1.5f);
        source.SetLoop(loop);
        source.SetClip(Clip(clip));
        return source;
    }

    // Rounds up to whole frames: 0.05 s takes three steps, at t = 0, 0.02 and 0.04. Callers add a
    // margin to the time they test, so one frame more or less does not matter.
    void StepFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += Frame) {
            world.Step(Frame);
        }
    }

    Engine::World world;
    Engine::TextLabel* label = nullptr;
    CaptionDisplay* captions = nullptr;
};

TEST_F(CaptionsTest, EveryCaptionedSoundShowsItsCaptionForItsTimeThenTheLineClears) {
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(SoundCaptionTable().empty());
    for (const SoundCaption& caption : SoundCaptionTable()) {
        SCOPED_TRACE(std::string(caption.Clip));
        Engine::AudioSource& source = Source(std::string(caption.Clip), {0, 0, 0}, false);
        source.PlayOneShot(source.Clip());
        world.Step(Frame);
        EXPECT_EQ(captions->Text(), caption.Text) << "a 2D sound carries no direction";
        StepFor(CaptionDisplay::ShownSeconds + 0.1f);
        EXPECT_EQ(captions->Text(), "");
        world.Destroy(source.GetGameObject());
        world.Step(Frame);
    }
}

struct PlacedCase {
    const char* Clip;
    glm::vec3 At;
    const char* Shown;
};

TEST_F(CaptionsTest, AThreeDSoundSaysWhereItLiesForTheEars) {
    // The angle alone does not decide. At x 0.55, z 0.3 the door is about 61 degrees to the side
    // and still counts as ahead because it is so near, while at x -2, z 1.5, about 53 degrees, it
    // is on the left.
    const PlacedCase cases[] = {
        {"ghost_scream", {0.3f, 0.0f, -4.0f}, "[a scream] (behind)"},
        {"door_open_creak", {-3.0f, 1.0f, 0.5f}, "[a door creaks open] (left)"},
        {"laughter", {4.0f, 0.0f, 1.0f}, "[laughter from the radio] (right)"},
        {"ghost_voice_loop", {0.5f, 0.0f, 6.0f}, "[a woman's voice] (ahead)"},
        // The hinge of a door the player stands at, 0.3 to 0.6 m in front of him.
        {"door_open_creak", {0.55f, 1.0f, 0.6f}, "[a door creaks open] (ahead)"},
        {"door_open_creak", {-0.75f, 1.0f, 0.6f}, "[a door creaks open] (ahead)"},
        {"door_close_thud", {0.55f, 1.0f, 0.3f}, "[a door thuds shut] (ahead)"},
        // Close by but beside him, or in front but far to the side.
        {"door_open_creak", {0.5f, 1.0f, 0.1f}, "[a door creaks open] (right)"},
        {"door_open_creak", {-2.0f, 1.0f, 1.5f}, "[a door creaks open] (left)"},
    };
    for (const PlacedCase& c : cases) {
        SCOPED_TRACE(c.Clip);
        Engine::AudioSource& source = Source(c.Clip, c.At, true);
        source.Play();
        world.Step(Frame);
        EXPECT_EQ(captions->Text(), c.Shown);
        source.Stop();
        world.Destroy(source.GetGameObject());
        // Lets the caption expire before the next case. Several cases share a clip, and a caption
        // left over from one could pass for the next one's.
        StepFor(CaptionDisplay::ShownSeconds + 0.1f);
    }
}

TEST_F(CaptionsTest, OffUncaptionedOrOutranked) {
    SetCaptions(false);
    Engine::AudioSource& scream = Source("ghost_scream", {0, 0, -4}, true);
    scream.PlayOneShot(scream.Clip());
    world.Step(Frame);
    EXPECT_EQ(captions->Text(), "") << "captions are off by default";

    SetCaptions(true);
    Engine::AudioSource& click = Source("ui_click", {0, 0, 0}, false);
    click.PlayOneShot(click.Clip());
    // The empty line also shows that the scream played while captions were off is not made up for
    // once they are on.
    world.Step(Frame);
    EXPECT_EQ(captions->Text(), "") << "a button's click tells nothing the eyes do not";

    // Both sounds start in the same frame, the scream first, so the later one does not simply win.
    // The same steps are captioned further down, once the scream's time has passed, which shows
    // that rank alone held them back.
    scream.PlayOneShot(scream.Clip());
    Engine::AudioSource& steps = Source("footstep_wood_2", {0, 0, 0}, false);
    steps.PlayOneShot(steps.Clip());
    world.Step(Frame);
    EXPECT_EQ(captions->Text(), "[a scream] (behind)") << "steps never cover her scream";
    StepFor(CaptionDisplay::ShownSeconds + 0.1f);
    steps.PlayOneShot(steps.Clip());
    world.Step(Frame);
    EXPECT_EQ(captions->Text(), "[footsteps]");
}

TEST_F(CaptionsTest, AWhisperingLoopIsCaptionedWhileWithinHearing) {
    // The loop is started once and never played again. At 20 units its opening caption expires and
    // does not return.
    Engine::AudioSource& voices = Source("ghost_room_voices", {0, 0, 20}, true, true);
    voices.Play();
    StepFor(CaptionDisplay::ShownSeconds + 0.5f);
    EXPECT_EQ(captions->Text(), "") << "far off, only its start was captioned";
    // Only the position changes here, so the caption can come back only if sources that are
    // already playing are checked again. That has to happen within 0.6 s, and the 5 s that follow
    // show the caption being kept up for as long as the loop is near.
    voices.GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    StepFor(0.6f);
    EXPECT_EQ(captions->Text(), "[whispers behind the door] (left)");
    StepFor(5.0f);
    EXPECT_EQ(captions->Text(), "[whispers behind the door] (left)") << "as long as it is heard";
    voices.Stop();
    // After the stop the line has to clear within 0.8 s.
    StepFor(0.8f);
    EXPECT_EQ(captions->Text(), "");
}

}  // namespace
