/*
 * Checks the animator's state machine and the parser for its controller files. The fixture builds
 * a small door hierarchy and drives it with a controller parsed from the JSON text below; the
 * tests then set parameters, advance time and look at the state name, the pose and the hook calls
 * that the clips' events made. Time moves either through Advance directly or through whole world
 * steps, and both must give the same kind of result. The last test needs no world: it feeds broken
 * controllers to the parser and looks at the error text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClipParser.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "tests/animation/Hooks.h"

namespace Engine {
namespace {

using nlohmann::json;
using Testing::Hooks;

// A door that swings open on a trigger and walks a hinge between two poses, and a walk cycle
// on a bool, with its footsteps.
const char* kController = R"({
  "defaultState": "Closed",
  "parameters": [{"name": "_isMoving", "type": "bool"}, {"name": "Opening", "type": "trigger"}],
  "states": [
    {"name": "Closed"},
    {"name": "Door Opening", "clip": {"length": 1,
      "tracks": [{"path": "Hinge", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
      "events": [{"time": 1, "method": "SetOpenedState"}]}},
    {"name": "Open", "clip": {"tracks": [{"path": "Hinge", "property": "rotation", "keys": [[0, [0, 90, 0]]]}]}},
    {"name": "Walk", "clip": {"length": 1, "loop": true,
      "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0.1, 0]], [1, [0, 0, 0]]]}],
      "events": [{"time": 0.25, "method": "PlayStepSound"}, {"time": 0.75, "method": "PlayStepSound"}]}},
    {"name": "Far", "clip": {"tracks": [{"property": "position", "keys": [[0, [10, 0, 0]]]}]}}
  ],
  "transitions": [
    {"from": "Closed", "to": "Door Opening", "conditions": ["Opening"]},
    {"from": "Door Opening", "to": "Open", "exitTime": 1},
    {"from": "Any", "to": "Walk", "conditions": ["_isMoving"]},
    {"from": "Walk", "to": "Closed", "conditions": ["!_isMoving"]}
  ]})";

// Gives each test a fresh world with a door, its hinge and an animator that starts in the
// controller's default state, Closed.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        world.CreateScene("Animator");
        door = &world.CreateObject("Door");
        // The child must be called "Hinge" and sit directly under the door, because the rotation
        // tracks find it by that path from the animator's object.
        hinge = &world.CreateObject("Hinge", &door->GetTransform()).GetTransform();
        // The hooks sit on the same object as the animator, so the methods named by clip events
        // are counted here.
        hooks = &door->AddComponent<Hooks>();
        animator = &door->AddComponent<Animator>();
        Result<std::shared_ptr<AnimatorController>> controller =
            ParseAnimatorController(json::parse(kController), "door.controller.json", {});
        // An ASSERT cannot be used in a constructor, so a failed parse is only recorded and the
        // animator is then given a null controller.
        EXPECT_TRUE(controller.Ok()) << controller.Error();
        animator->SetController(controller.ValueOr(nullptr));
    }

    float Yaw() const { return hinge->LocalEulerAngles().y; }

    World world;
    // The pointers below are borrowed from objects created in the world, so they are of use only
    // as long as it lives.
    GameObject* door = nullptr;
    Transform* hinge = nullptr;
    Hooks* hooks = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersAndBoolsMoveBetweenStates) {
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    animator->Advance(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");

    animator->SetTrigger("Opening");
    animator->Advance(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Door Opening");
    // The transition is taken and the new clip advanced within the same call: half of the
    // one-second swing to 90 degrees gives 45.
    EXPECT_NEAR(Yaw(), 45.0f, 1e-2f);
    EXPECT_FALSE(animator->GetBool("Opening"));  // used up
    animator->Advance(0.5f);
    EXPECT_EQ(hooks->Count("SetOpenedState"), 1);
    animator->Advance(0.1f);  // exit time reached: on to the open pose
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_NEAR(Yaw(), 90.0f, 1e-2f);
    EXPECT_EQ(hooks->Count("SetOpenedState"), 1);

    // A trigger with no transition from here waits, unused.
    animator->SetTrigger("Opening");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_TRUE(animator->GetBool("Opening"));
    // A trigger left set would be ready to open the door again once the state is back at Closed.
    animator->ResetTrigger("Opening");

    // Open has no transition of its own, so the one from Any has to lead out of it.
    animator->SetBool("_isMoving", true);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");  // not restarted by the Any transition
    animator->SetBool("_isMoving", false);
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
}

TEST_F(AnimatorTest, WalkingFootstepsOncePerStepAlsoInALongFrame) {
    animator->SetBool("_isMoving", true);
    for (int i = 0; i < 30; ++i) {
        animator->Advance(0.1f);  // 3 s: six steps
    }
    // The loop lasts 1 s with steps at 0.25 and 0.75, so 3 s hold six. The total ends well away
    // from either event, so rounding in the thirty additions cannot change the count.
    EXPECT_EQ(hooks->Count("PlayStepSound"), 6);
    hooks->Calls.clear();
    animator->Advance(2.0f);  // one frame over two more loops
    EXPECT_EQ(hooks->Count("PlayStepSound"), 4);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesThePoseWhereItStands) {
    animator->Play("Door Opening");
    for (int i = 0; i < 18; ++i) {  // 0.3 s of frames
        world.Step(1.0f / 60.0f);
    }
    const float frozen = Yaw();
    // 18 frames of 1/60 s are 0.3 s, and 0.3 of 90 degrees is 27. One frame turns the hinge by 1.5
    // degrees, so the tolerance of 0.5 still notices a frame too many or too few.
    EXPECT_NEAR(frozen, 27.0f, 0.5f);
    animator->SetEnabled(false);
    // These two seconds would be enough to finish the one-second clip and fire its event if the
    // disabled animator still counted time.
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(Yaw(), frozen);
    EXPECT_EQ(hooks->Count("SetOpenedState"), 0);
    EXPECT_EQ(animator->CurrentStateName(), "Door Opening");
    animator->SetEnabled(true);
    // The swing has 0.7 s left, about 42 frames, so 60 frames reach the end event and leave some
    // over for the exit-time transition to Open.
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(hooks->Count("SetOpenedState"), 1);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
}

TEST_F(AnimatorTest, CrossFadeBlendsAndZeroSwitchesAtOnce) {
    auto still = std::make_shared<AnimatorController>();
    // With the door's own transitions, Walk would be left for Closed at once, since _isMoving is
    // false here.
    still->States = animator->Controller()->States;  // no transitions: only the code moves it
    still->Parameters = animator->Controller()->Parameters;
    animator->SetController(still);
    animator->Play("Walk");
    animator->Advance(0.0f);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 0.0f, 1e-5f);

    animator->CrossFade("Far", 0.4f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Far");
    animator->Advance(0.2f);
    // Walk moves only in y, so x shows the blend weight alone: 0.2 s of a 0.4 s fade is one half,
    // and half of the way from 0 to 10 is 5. The state name already changed to Far when the fade
    // began.
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 5.0f, 1e-4f);  // half-way
    animator->Advance(0.2f);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(animator->IsInTransition());

    animator->Play("Walk");
    animator->CrossFade("Far", 0.0f);
    EXPECT_FALSE(animator->IsInTransition());
    animator->Advance(0.01f);
    EXPECT_NEAR(door->GetTransform().LocalPosition().x, 10.0f, 1e-5f);
}

TEST(AnimatorControllerParserTest, ReportsWhatIsWrong) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each text has one fault and the error must contain the words beside it. The transition to
    // the undeclared state B has an exit time so that its target is the only thing wrong, while
    // the one to A has neither exit time nor conditions. The last case names a clip file instead
    // of giving the clip inline.
    const Case cases[] = {
        {R"({})", "states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "second state"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "exitTime": 1}]})", "no state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": ["x"]}]})",
         "no parameter"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "conditions"},
        {R"({"states": [{"name": "A", "clip": "walk.anim.json"}]})", "states[0].clip"},
    };
    for (const Case& c : cases) {
        Result<std::shared_ptr<AnimatorController>> result =
            ParseAnimatorController(json::parse(c.json), "door.controller.json", {});
        EXPECT_FALSE(result.Ok()) << c.json;
        EXPECT_NE(result.Error().find(c.mentions), std::string::npos) << result.Error();
    }
}

}  // namespace
}  // namespace Engine
