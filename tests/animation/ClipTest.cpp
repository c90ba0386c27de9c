/*
 * Checks animation clips from JSON text to their effect on objects. Parse turns the text into a
 * clip, the fixture's player plays it on a small hierarchy, and the tests compare transforms,
 * switches, widget values and recorded hook calls with figures worked out by hand. Most of the
 * timing is driven by Advance with chosen steps, so that keys and events can be hit exactly or
 * jumped over; one test runs world frames instead. The parser's error messages are tested without
 * a world.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipParser.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "tests/animation/Hooks.h"

namespace Engine {
namespace {

using nlohmann::json;
using Testing::Hooks;

// Parses a clip that is expected to be valid. A fatal assertion needs a function returning void,
// so a failure is recorded here and null is returned.
std::shared_ptr<AnimationClip> Parse(const json& clip) {
    Result<std::shared_ptr<AnimationClip>> result =
        ParseAnimationClip(clip, "test.anim.json", "Test");
    EXPECT_TRUE(result.Ok()) << result.Error();
    return result.ValueOr(nullptr);
}

/// A lamp (with a light-like component to switch) and a HUD image under one animated root.
class Lamp final : public Component {
    // The "enabled" track picks its target by this class name, through its "component" entry.
    ENGINE_OBJECT(Lamp, Component)
};

// Builds Flashlight with two children, Body and Icon, and Beam under Body. Track paths such as
// "Body/Beam" are relative to Flashlight, which holds the player, and a track without a path moves
// Flashlight itself.
class ClipTest : public ::testing::Test {
protected:
    ClipTest() {
        world.CreateScene("Clips");
        root = &world.CreateObject("Flashlight");
        hooks = &root->AddComponent<Hooks>();
        player = &root->AddComponent<AnimationPlayer>();
        beam = &world.CreateObject(
            "Beam", &world.CreateObject("Body", &root->GetTransform()).GetTransform());
        lamp = &beam->AddComponent<Lamp>();
        icon = &world.CreateObject("Icon", &root->GetTransform());
        // The icon needs both components: the framePosition track is read back from the layout
        // frame, the color and alpha tracks from the image.
        icon->AddComponent<LayoutFrame>();
        image = &icon->AddComponent<ImageWidget>();
    }

    World world;
    GameObject* root = nullptr;
    GameObject* beam = nullptr;
    GameObject* icon = nullptr;
    Hooks* hooks = nullptr;
    AnimationPlayer* player = nullptr;
    Lamp* lamp = nullptr;
    ImageWidget* image = nullptr;
};

// Plays one clip with eight tracks and stops at four times to compare all of them. Numbers are
// blended between keys, while the enabled and active tracks hold a key's value until the next key.
TEST_F(ClipTest, SamplesEveryKindOfTrackBetweenKeys) {
    player->AddClip(Parse(json::parse(R"({
      "name": "Flashlight Taking", "length": 2,
      "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, -6]], [2, [2, 4, -6]]]},
        {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [2, [0, 270, 0]]]},
        {"path": "Body", "property": "scale", "keys": [[0, [1, 1, 1]], [2, [3, 1, 1]]]},
        {"path": "Body/Beam", "property": "enabled", "component": "Lamp",
         "keys": [[0, false], [0.5, true], [1.5, false]]},
        {"path": "Body/Beam", "property": "active", "keys": [[0, true], [1.9, false]]},
        {"path": "Icon", "property": "framePosition", "keys": [[0, [0, 0]], [2, [100, -50]]]},
        {"path": "Icon", "property": "color", "keys": [[0, "#000000"], [2, [1, 0.5, 0, 0.5]]]},
        {"path": "Icon", "property": "alpha", "keys": [[1.5, 1], [2, 0]]}
      ]})")));
    ASSERT_TRUE(player->Play("Flashlight Taking"));

    struct Case {
        float step;  // seconds since the previous case
        glm::vec3 position;
        float yaw;
        float scaleX;
        bool lampOn;
        bool beamActive;
        glm::vec2 frame;
        float red;
        float alpha;
    };
    // The steps add up to the times 0.25, 1, 1.75 and 6.75. At 0.25 the position is a quarter of
    // the way to its key at 1, so x is 0.5, and the yaw is 0.25 / 2 of 270, which is 33.75. At 1
    // the yaw is 135, so the angle runs the long way through 270 degrees and not the short way
    // back. Alpha is 1 before its first key at 1.5 and 0.5 at 1.75, following the alpha track and
    // not the colour's fourth number.
    const Case cases[] = {
        {0.25f, {0.5f, 1, -1.5f}, 33.75f, 1.25f, false, true, {12.5f, -6.25f}, 0.125f, 1.0f},
        {0.75f, {2, 4, -6}, 135.0f, 2.0f, true, true, {50, -25}, 0.5f, 1.0f},
        {0.75f, {2, 4, -6}, 236.25f, 2.75f, false, true, {87.5f, -43.75f}, 0.875f, 0.5f},
        {5.0f, {2, 4, -6}, 270.0f, 3.0f, false, false, {100, -50}, 1.0f, 0.0f},  // held at the end
    };
    Transform& body = *root->GetTransform().Find("Body");
    for (const Case& c : cases) {
        player->Advance(c.step);
        const glm::vec3 position = root->GetTransform().LocalPosition();
        EXPECT_NEAR(position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(position.z, c.position.z, 1e-4f);
        EXPECT_NEAR(body.LocalEulerAngles().y, c.yaw, 1e-2f);
        EXPECT_NEAR(body.LocalScale().x, c.scaleX, 1e-4f);
        EXPECT_EQ(lamp->Enabled(), c.lampOn);
        EXPECT_EQ(beam->ActiveSelf(), c.beamActive);
        EXPECT_NEAR(icon->GetComponent<LayoutFrame>()->AnchoredPosition().x, c.frame.x, 1e-3f);
        EXPECT_NEAR(icon->GetComponent<LayoutFrame>()->AnchoredPosition().y, c.frame.y, 1e-3f);
        EXPECT_NEAR(image->Color().r, c.red, 1e-4f);
        EXPECT_NEAR(image->Alpha(), c.alpha, 1e-4f);
    }
    // The clip does not loop, so going past its length of 2 stops the player, yet the last pose
    // stays applied.
    EXPECT_FALSE(player->IsPlaying());
}

// Plays the same events with short, exact and very long steps; the number of calls must depend on
// the time covered and not on how it was cut into frames.
TEST_F(ClipTest, EventsFireOncePerPassAlsoWhenOneFrameStepsOverThem) {
    player->AddClip(Parse(json::parse(R"({"name": "Once", "length": 1,
      "events": [{"time": 0, "method": "PlayStepSound"}, {"time": 0.5, "method": "PlayStepSound"},
                 {"time": 1, "method": "SetOpenedState"}]})")));
    player->AddClip(Parse(json::parse(R"({"name": "Walk", "length": 0.8, "loop": true,
      "events": [{"time": 0.2, "method": "PlayStepSound"}, {"time": 0.6, "method": "PlayStepSound"}]})")));

    struct Case {
        const char* clip;
        std::vector<float> steps;
        int steps_called;
        int opened;
    };
    // Once has PlayStepSound at 0 and 0.5, so its count of 2 includes the event at the very start,
    // which no step passes over. Walk lasts 0.8 s, so 2.4 s are three loops with two steps each.
    // In the last case the first step lands on 0.2, and the two steps of zero length must not fire
    // that event again.
    const Case cases[] = {
        {"Once", std::vector<float>(30, 0.05f), 2, 1},  // short frames, past the end
        {"Once", {0.5f, 0.5f, 0.5f}, 2, 1},             // landing exactly on the events
        {"Once", {10.0f}, 2, 1},                        // one long frame over all of it
        {"Walk", std::vector<float>(40, 0.06f), 6, 0},  // 2.4 s: three loops, two steps each
        {"Walk", {2.4f}, 6, 0},                         // the same in one frame
        {"Walk", {0.2f, 0.0f, 0.0f}, 1, 0},             // standing on an event's time
    };
    for (const Case& c : cases) {
        hooks->Calls.clear();
        // Play has to take the clip back to its start, or a Once that had already finished would
        // fire nothing in the next case.
        ASSERT_TRUE(player->Play(c.clip));
        for (float step : c.steps) {
            player->Advance(step);
        }
        EXPECT_EQ(hooks->Count("PlayStepSound"), c.steps_called)
            << c.clip << " x" << c.steps.size();
        EXPECT_EQ(hooks->Count("SetOpenedState"), c.opened) << c.clip << " x" << c.steps.size();
    }
    // The events come in time order, the end last.
    hooks->Calls.clear();
    player->Play("Once");
    player->Advance(3.0f);
    EXPECT_EQ(hooks->Calls,
              (std::vector<std::string>{"PlayStepSound", "PlayStepSound", "SetOpenedState"}));
}

// The clip gives no length, and its last key is at 0.5 s. The 40 frames cover about 0.67 s, so by
// then it must have ended on that key's pose. An event whose method no component answers leaves a
// warning and does not stop the clip.
TEST_F(ClipTest, PlaysByNameInTheFrameAndAMissingHookIsLogged) {
    player->AddClip(Parse(json::parse(R"({"name": "Flashlight Removing",
      "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, -1, 0]]]}],
      "events": [{"time": 0.1, "method": "NoSuchHook"}]})")));
    EXPECT_FALSE(player->Play("Flashlight Taking"));
    // The capture begins after the refused Play, so the warning looked for below comes from
    // playing the clip.
    LogCapture log;
    ASSERT_TRUE(player->Play("Flashlight Removing"));
    EXPECT_TRUE(player->IsPlaying("Flashlight Removing"));
    for (int i = 0; i < 40; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(root->GetTransform().LocalPosition().y, -1.0f, 1e-5f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(log.Contains("warning", "NoSuchHook"));
}

TEST(ClipParserTest, ReportsWhereAndWhatIsWrong) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each text has one fault, and the error must name both the file and the place or word beside
    // it. Indexes count from zero, so the short position value is at tracks[0].keys[0]. In the
    // length case the event at 1 s lies beyond a clip of 0.5 s.
    const Case cases[] = {
        {R"([1, 2])", "top level"},
        {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})", "wobble"},
        {R"({"tracks": [{"property": "position", "keys": []}]})", "tracks[0]"},
        {R"({"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]})", "tracks[0].keys[0]"},
        {R"({"tracks": [{"property": "enabled", "keys": [[0, true]]}]})", "component"},
        {R"({"tracks": [{"property": "color", "keys": [[0, "red"]]}]})", "#rrggbb"},
        {R"({"length": 0.5, "events": [{"time": 1, "method": "Hook"}]})", "length"},
        {R"({"events": [{"time": 1}]})", "events[0]"},
    };
    for (const Case& c : cases) {
        Result<std::shared_ptr<AnimationClip>> result =
            ParseAnimationClip(json::parse(c.json), "door.anim.json");
        EXPECT_FALSE(result.Ok()) << c.json;
        EXPECT_NE(result.Error().find("door.anim.json"), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(c.mentions), std::string::npos) << result.Error();
    }
    // A file that cannot be opened has to come back as a failed result that names it, just as a
    // parse error does.
    Result<std::shared_ptr<AnimationClip>> missing =
        LoadAnimationClipFile("/nonexistent/walk.anim.json");
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("walk.anim.json"), std::string::npos);
}

}  // namespace
}  // namespace Engine
