/*
 * Checks how dragging a finger or moving a captured mouse turns the view, and how the screen's
 * shape sets the field of view. LookRig connects a sensitivity slider through its settings to
 * PlayerViewing, which puts yaw on the player's root and pitch on the camera child. Input is
 * injected first and takes effect in the following step, so the two always come in pairs. The
 * expected angles follow one rule: the share of the screen's width covered, times the sensitivity,
 * times 1.35. A sixth of the width at 400 gives 90 degrees, for instance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/GameOptions.h"
#include "game/player/MouseLook.h"
#include "game/player/PlayerViewing.h"
#include "game/player/ViewingSensivitySettings.h"
#include "tests/game/GameTestWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::GameTestWorld;

namespace {

/// The player's root with a camera child, looked around by PlayerViewing at a given sensitivity.
struct LookRig {
    // Builds the chain from the slider to the camera in order, then runs one step so that the
    // components have started before the test sends input. The camera's tilt is set before
    // PlayerViewing exists, so it counts as a pose the component finds and did not make.
    LookRig(GameTestWorld& test, float sensitivity, glm::vec3 cameraTilt = glm::vec3(0.0f))
        : test(test) {
        Engine::GameObject& panel = test.world.CreateObject("SensitivitySlider");
        slider = &panel.AddComponent<Engine::Slider>();
        // The range is far wider than the default of 400, so that tests can ask for 20000 without
        // being clamped.
        slider->SetRange(0.0f, 100000.0f);
        slider->SetValue(sensitivity);
        {
            Engine::World::ConstructionBatch batch(test.world);
            settings =
                &test.world.CreateObject("Settings").AddComponent<ViewingSensivitySettings>();
            settings->SetSlider(slider);
        }
        root = &test.world.CreateObject("Player").GetTransform();
        camera = &test.world.CreateObject("Camera", root).GetTransform();
        camera->SetLocalEulerAngles(cameraTilt);
        lens = &camera->GetGameObject().AddComponent<Engine::Camera>();
        viewing = &root->GetGameObject().AddComponent<PlayerViewing>();
        viewing->Setup(settings, root, camera);
        test.Step();
    }
    // Angles are wrapped to the signed range, so looking up by 27 degrees reads as -27 and not as
    // 333.
    float Yaw() const { return Engine::Math::WrapAngle(root->EulerAngles().y); }
    float Pitch() const { return Engine::Math::WrapAngle(camera->LocalEulerAngles().x); }

    /// One finger down at `from`, then moved by `delta` pixels in each of `frames` frames.
    void Drag(int finger, glm::vec2 from, glm::vec2 delta, int frames = 1) {
        test.input.InjectTouch(finger, Engine::TouchPhase::Began, from);
        test.Step();
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i) {
            at += delta;
            test.input.InjectTouch(finger, Engine::TouchPhase::Moved, at);
            test.Step();
        }
    }

    // Held by reference, so the world has to be declared before the rig and outlive it.
    GameTestWorld& test;
    Engine::Slider* slider = nullptr;
    ViewingSensivitySettings* settings = nullptr;
    Engine::Transform* root = nullptr;
    Engine::Transform* camera = nullptr;
    Engine::Camera* lens = nullptr;
    PlayerViewing* viewing = nullptr;
};

// With no touch the rotation must not be written at all: the accumulated pitch is 0, so a write
// would level the camera and lose its tilt of 20 and roll of 10.
TEST(PlayerViewing, WithoutTouchesNothingTurnsNotEvenATiltedCamera) {
    GameTestWorld test;
    LookRig rig(test, 400.0f, {20.0f, 0.0f, 10.0f});
    test.StepFor(0.5f);
    EXPECT_NEAR(rig.Pitch(), 20.0f, 1e-3f);
    EXPECT_NEAR(Engine::Math::WrapAngle(rig.camera->LocalEulerAngles().z), 10.0f, 1e-3f);
    EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
}

TEST(PlayerViewing, DragsOnTheLeftHalfNeverTurnButLevelTheCamera) {
    GameTestWorld test;
    LookRig rig(test, 4000.0f, {20.0f, 0.0f, 10.0f});
    // The finger moves from x 300 to 700 and so stays left of the middle of the 1920 wide screen
    // for the whole drag.
    rig.Drag(0, {300.0f, 300.0f}, {40.0f, 30.0f}, 10);
    EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(rig.Pitch(), 0.0f, 1e-4f) << "the pitch is written from the accumulated 0";
    EXPECT_NEAR(Engine::Math::WrapAngle(rig.camera->LocalEulerAngles().z), 0.0f, 1e-4f);
    EXPECT_EQ(rig.viewing->CurrentRotX(), 0.0f);
}

// A screen width, the x of a touch on it and whether that touch may turn the view.
struct HalfCase {
    const char* Name;
    int ScreenWidth;
    float TouchX;
    bool Steers;
};

class HalfWidth : public testing::TestWithParam<HalfCase> {};

// The border is the width divided as an integer, and the touch must lie beyond it: 1081 / 2 is
// 540, so 540 does nothing and 541 steers, and on 1920 a touch at exactly 960 does nothing.
TEST_P(HalfWidth, OnlyTouchesBeyondTheIntegerHalfSteer) {
    const HalfCase& c = GetParam();
    GameTestWorld test({c.ScreenWidth, 1080});
    LookRig rig(test, 4000.0f);
    // A vertical drag, so the touch stays at the same x.
    rig.Drag(0, {c.TouchX, 500.0f}, {0.0f, -20.0f}, 3);
    if (c.Steers) {
        // Dragging down looks down, which is positive, so any steering shows as a value above
        // zero.
        EXPECT_GT(rig.viewing->CurrentRotX(), 0.0f);
    } else {
        EXPECT_EQ(rig.viewing->CurrentRotX(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Looking, HalfWidth,
                         testing::Values(HalfCase{"ExactlyHalfOfAnOddWidth", 1081, 540.0f, false},
                                         HalfCase{"OnePixelFurther", 1081, 541.0f, true},
                                         HalfCase{"HalfOfAnEvenWidth", 1920, 960.0f, false},
                                         HalfCase{"FarRight", 1920, 1800.0f, true},
                                         HalfCase{"FarLeft", 1920, 10.0f, false}),
                         [](const testing::TestParamInfo<HalfCase>& info) {
                             return std::string(info.param.Name);
                         });

struct SwipeCase {
    const char* Name;
    glm::ivec2 Screen;
    int FramesPerSecond;
};

class SameSwipe : public testing::TestWithParam<SwipeCase> {};

// A finger that covers a sixth of the width to the right and a twentieth upwards in a quarter of
// a second turns the view 90 degrees right and 27 up at the default sensitivity, however many
// frames the swipe is cut into and however wide the screen is.
TEST_P(SameSwipe, TurnsTheSameAngleAtAnyFrameRateAndOnAnyScreen) {
    const SwipeCase& c = GetParam();
    GameTestWorld test(c.Screen);
    LookRig rig(test, 400.0f);
    const float frame = 1.0f / static_cast<float>(c.FramesPerSecond);
    // Integer division gives 3, 7 and 15 frames at 15, 30 and 60 fps. The swipe below is divided
    // by this number, so the distance covered stays the same.
    const int frames = c.FramesPerSecond / 4;
    const glm::vec2 screen(c.Screen);
    // Both parts are taken from the width. Vertical drags are measured against the width as well,
    // so the same finger movement turns equally far in both directions on a portrait screen.
    const glm::vec2 swipe(screen.x / 6.0f, screen.x / 20.0f);
    // Starting at 0.6 of the width, the swipe ends near 0.77, so it stays in the steering half and
    // on the screen.
    glm::vec2 at(screen.x * 0.6f, screen.y * 0.4f);
    test.input.InjectTouch(0, Engine::TouchPhase::Began, at);
    test.Step(frame);
    for (int i = 0; i < frames; ++i) {
        at += swipe / static_cast<float>(frames);
        test.input.InjectTouch(0, Engine::TouchPhase::Moved, at);
        test.Step(frame);
    }
    // The finger lifts where it last was, so the end of the touch adds no distance.
    test.input.InjectTouch(0, Engine::TouchPhase::Ended, at);
    test.Step(frame);
    EXPECT_NEAR(rig.Yaw(), 90.0f, 0.05f) << "dragging right turns right";
    EXPECT_NEAR(rig.viewing->CurrentRotX(), -27.0f, 0.05f) << "dragging up looks up";
    EXPECT_NEAR(rig.Pitch(), -27.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Looking, SameSwipe,
                         testing::Values(SwipeCase{"Landscape720At15", {1280, 720}, 15},
                                         SwipeCase{"Landscape720At30", {1280, 720}, 30},
                                         SwipeCase{"Landscape720At60", {1280, 720}, 60},
                                         SwipeCase{"Wide1080At15", {2400, 1080}, 15},
                                         SwipeCase{"Wide1080At30", {2400, 1080}, 30},
                                         SwipeCase{"Wide1080At60", {2400, 1080}, 60},
                                         SwipeCase{"Portrait540At15", {540, 1200}, 15},
                                         SwipeCase{"Portrait540At30", {540, 1200}, 30},
                                         SwipeCase{"Portrait540At60", {540, 1200}, 60}),
                         [](const testing::TestParamInfo<SwipeCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(PlayerViewing, AtTheDefaultSensitivityAThirdOfTheWidthTurnsTheViewRound) {
    GameTestWorld test({1280, 720});
    LookRig rig(test, 400.0f);
    // Two thirds of the right half, from its left edge onwards, in one fast frame.
    rig.Drag(0, {660.0f, 360.0f}, {1280.0f / 3.0f, 0.0f}, 1);
    // At 180 degrees rounding decides whether the wrapped yaw reads as plus or minus 180, so the
    // test compares directions: forward must now point backwards.
    EXPECT_NEAR(glm::dot(rig.root->Forward(), glm::vec3(0.0f, 0.0f, 1.0f)), -1.0f, 1e-4f);
}

TEST(PlayerViewing, TheTurnGrowsWithTheSensitivity) {
    GameTestWorld test({1280, 720});
    LookRig rig(test, 100.0f);
    rig.Drag(0, {700.0f, 360.0f}, {64.0f, 0.0f}, 2);  // a tenth of the width
    // Two moves of 64 are 128 of 1280 pixels: 0.1 times 100 times 1.35 is 13.5.
    EXPECT_NEAR(rig.Yaw(), 13.5f, 0.01f);
    // The first finger is lifted where it stopped, so that the second drag becomes the steering
    // touch.
    test.input.InjectTouch(0, Engine::TouchPhase::Ended, {828.0f, 360.0f});
    test.Step();
    // The slider is moved while the rig is running, so the new sensitivity has to apply without
    // setting anything up again.
    rig.slider->SetValue(250.0f);
    rig.Drag(1, {700.0f, 360.0f}, {64.0f, 0.0f}, 1);
    // The yaw adds up over both drags: 64 of 1280 pixels at 250 turns 0.05 times 250 times 1.35,
    // which is 16.875 more.
    EXPECT_NEAR(rig.Yaw(), 13.5f + 16.875f, 0.01f);
}

TEST(PlayerViewing, PitchStopsAtFortyFiveUpAndEightyDown) {
    GameTestWorld test;
    LookRig rig(test, 20000.0f);
    // At this sensitivity one move of 30 pixels asks for about 422 degrees, so the limit is hit in
    // the first frame and the other 19 push against it.
    rig.Drag(0, {1500.0f, 100.0f}, {0.0f, 30.0f}, 20);
    EXPECT_EQ(rig.viewing->CurrentRotX(), -45.0f);
    EXPECT_NEAR(rig.Pitch(), -45.0f, 1e-3f);
    test.input.InjectTouch(0, Engine::TouchPhase::Ended, {1500.0f, 700.0f});
    test.Step();
    test.Step();
    // Starting from the upper limit, the way down must stop at 80. The accumulated value is
    // checked as well as the camera, so no excess is stored up that would delay turning back.
    rig.Drag(1, {1500.0f, 1000.0f}, {0.0f, -30.0f}, 30);
    EXPECT_EQ(rig.viewing->CurrentRotX(), 80.0f);
    EXPECT_NEAR(rig.Pitch(), 80.0f, 1e-3f);
}

TEST(PlayerViewing, OnlyTheFirstTouchOnTheRightSteers) {
    GameTestWorld test;
    LookRig rig(test, 4000.0f);
    test.input.InjectTouch(0, Engine::TouchPhase::Began, {1500.0f, 500.0f});
    test.input.InjectTouch(1, Engine::TouchPhase::Began, {1700.0f, 500.0f});
    test.Step();
    // Finger 1 is also on the right half, but finger 0 came first and keeps the steering while it
    // rests.
    test.input.InjectTouch(1, Engine::TouchPhase::Moved, {1750.0f, 400.0f});
    test.Step();
    EXPECT_EQ(rig.viewing->CurrentRotX(), 0.0f);
    EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
    test.input.InjectTouch(0, Engine::TouchPhase::Moved, {1550.0f, 500.0f});
    test.Step();
    // Fifty pixels at 4000 turn about 141 degrees, less than half a turn, so the wrapped yaw is
    // still positive.
    EXPECT_GT(rig.Yaw(), 0.0f);
}

TEST(PlayerViewing, PausedTimeMakesDragsChangeNothing) {
    GameTestWorld test;
    LookRig rig(test, 4000.0f);
    Engine::Time::SetTimeScale(0.0f);
    rig.Drag(0, {1500.0f, 500.0f}, {30.0f, 30.0f}, 5);
    // The time scale is global, so it is put back before the checks and before other tests run.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(rig.viewing->CurrentRotX(), 0.0f);
    EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
}

TEST(PlayerViewing, CatchOrPhotoStopsTheLooking) {
    // Each ending gets a world of its own, because the first one leaves the looking switched off.
    for (GameEvent ending : {GameEvent::PlayerCatched, GameEvent::FramedPhotoTaken}) {
        GameTestWorld test;
        LookRig rig(test, 4000.0f);
        test.Publish(GameEvent::OnPauseScreenOpen);
        // Opening the pause screen must not disable the component; of the events sent here, only
        // the catch or the photo does.
        EXPECT_TRUE(rig.viewing->Enabled());
        test.Publish(ending);
        EXPECT_FALSE(rig.viewing->Enabled());
        rig.Drag(0, {1500.0f, 500.0f}, {30.0f, 30.0f}, 5);
        EXPECT_NEAR(rig.Yaw(), 0.0f, 1e-4f);
        EXPECT_EQ(rig.viewing->CurrentRotX(), 0.0f);
    }
}

// The horizontal angle of a perspective view: the tangent of half the angle grows with the aspect
// ratio, not the angle itself. A vertical 62 degrees is about 93.8 across at 1280x720 and about
// 30.3 at 540x1200.
float HorizontalDegrees(float verticalDegrees, glm::ivec2 screen) {
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    return 2.0f * glm::degrees(std::atan(std::tan(glm::radians(verticalDegrees) * 0.5f) * aspect));
}

// A screen size and whether the view must be wider there than the option asks, which has to hold
// for each of the three option values tried.
struct FieldOfViewCase {
    const char* Name;
    glm::ivec2 Screen;
    bool Widened;
};

class FieldOfViewOnScreen : public testing::TestWithParam<FieldOfViewCase> {
protected:
    // The test changes the static options, so the defaults are put back for the tests that follow.
    void TearDown() override { GameOptions::Change(PlayerOptions{}, false); }
};

TEST_P(FieldOfViewOnScreen, AnUprightScreenSeesTheMinimumAcrossAndALandscapeOneTheOptionsAngle) {
    const FieldOfViewCase& c = GetParam();
    for (const float option : {PlayerOptions::MinFieldOfView, PlayerOptions::DefaultFieldOfView,
                               PlayerOptions::MaxFieldOfView}) {
        GameTestWorld test(c.Screen);
        PlayerOptions options = GameOptions::Current();
        options.FieldOfView = option;
        // The option is changed before the rig is built, so the rig's first step already works
        // with it.
        GameOptions::Change(options, false);
        LookRig rig(test, 400.0f);
        const float vertical = rig.lens->FieldOfView();
        EXPECT_GE(HorizontalDegrees(vertical, c.Screen),
                  PlayerViewing::kMinHorizontalFieldOfView - 0.01f)
            << option;
        if (c.Widened) {
            EXPECT_GT(vertical, option);
        } else {
            // Where nothing needs widening the option must arrive unchanged, so the comparison is
            // exact. On the square screen both angles are equal, which makes it the closest case
            // to the minimum.
            EXPECT_EQ(vertical, option);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FieldOfViewOnScreen,
                         testing::Values(FieldOfViewCase{"Portrait540x1200", {540, 1200}, true},
                                         FieldOfViewCase{"Portrait1080x2400", {1080, 2400}, true},
                                         FieldOfViewCase{"Landscape1280x720", {1280, 720}, false},
                                         FieldOfViewCase{"Landscape2400x1080", {2400, 1080}, false},
                                         FieldOfViewCase{"Square800x800", {800, 800}, false}),
                         [](const testing::TestParamInfo<FieldOfViewCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(PlayerViewing, TurningTheWindowUprightWidensTheViewAndTurningItBackRestoresIt) {
    GameTestWorld test({1280, 720});
    LookRig rig(test, 400.0f);
    EXPECT_EQ(rig.lens->FieldOfView(), PlayerOptions::DefaultFieldOfView);
    test.input.SetScreenSize({540, 1200});
    test.Step();
    EXPECT_NEAR(HorizontalDegrees(rig.lens->FieldOfView(), {540, 1200}),
                PlayerViewing::kMinHorizontalFieldOfView, 0.01f);
    test.input.SetScreenSize({1280, 720});
    test.Step();
    // The exact default must come back, so the angle has to be worked out from the option each
    // time and not from the widened value.
    EXPECT_EQ(rig.lens->FieldOfView(), PlayerOptions::DefaultFieldOfView);
}

/// Mouse-look on the look rig, with the HUD's pause button standing for "being played".
struct MouseLookRig : LookRig {
    MouseLookRig(GameTestWorld& test, bool hasTouchScreen) : LookRig(test, 400.0f) {
        // The devices are announced before MouseLook is created, since its default depends on
        // them.
        test.input.SetDevices(true, hasTouchScreen);
        pauseButton = &test.world.CreateObject("PauseButton").AddComponent<Engine::Button>();
        {
            Engine::World::ConstructionBatch batch(test.world);
            look = &test.world.CreateObject("MouseLook").AddComponent<MouseLook>();
            look->Setup(viewing, pauseButton, nullptr, nullptr);
        }
        test.Step();
    }
    /// The captured mouse moved by `units` (window units, y down), seen in the next frame.
    void Move(glm::ivec2 units) {
        Engine::PlatformEvent motion;
        motion.EventType = Engine::PlatformEvent::Type::MouseMotion;
        motion.Motion = units;
        test.input.HandleEvent(motion);
        test.Step();
    }
    // MouseLook's own state and the input system's capture have to agree; either alone could miss
    // a pointer that was never grabbed or never released.
    bool Held() const { return look->IsHoldingPointer() && test.input.IsPointerCaptured(); }

    Engine::Button* pauseButton = nullptr;
    MouseLook* look = nullptr;
};

TEST(MouseLook, IsOnByDefaultWithAMouseAndNoTouchScreen) {
    for (const bool touchScreen : {false, true}) {
        GameTestWorld test;
        MouseLookRig rig(test, touchScreen);
        EXPECT_EQ(rig.look->IsOn(), !touchScreen);
        EXPECT_EQ(rig.Held(), !touchScreen);
        rig.look->Toggle();
        test.Step();
        // After one toggle the expectation is reversed, so mouse-look can also be switched on
        // beside a touch screen.
        EXPECT_EQ(rig.Held(), touchScreen) << "switched in the pause screen";
    }
}

TEST(MouseLook, TurnsByTheShareOfTheWidthAndLetsGoWheneverThePlayStops) {
    GameTestWorld test;
    MouseLookRig rig(test, false);
    ASSERT_TRUE(rig.Held());
    rig.Move({192, -96});  // a tenth of the width right, a twentieth up
    // 192 of 1920 units at 400 turn 0.1 times 400 times 1.35, which is 54 degrees; half the
    // distance upwards gives 27.
    EXPECT_NEAR(rig.Yaw(), 54.0f, 0.01f);
    EXPECT_NEAR(rig.Pitch(), -27.0f, 0.01f);

    // A screen hides the pause button: the pointer goes free and moving it turns nothing.
    rig.pauseButton->GetGameObject().SetActive(false);
    test.Step();
    EXPECT_FALSE(rig.Held());
    rig.Move({500, 0});
    // With the pointer still held, these 500 units would have turned the view by about 141 degrees
    // more.
    EXPECT_NEAR(rig.Yaw(), 54.0f, 0.01f);
    rig.pauseButton->GetGameObject().SetActive(true);
    test.Step();
    EXPECT_TRUE(rig.Held());

    // Each cause of letting go is undone and the hold checked again before the next one, so that a
    // release can be put down to one cause alone.
    test.world.SetApplicationFocus(false);
    test.Step();
    EXPECT_FALSE(rig.Held()) << "focus lost";
    test.world.SetApplicationFocus(true);
    test.Step();
    EXPECT_TRUE(rig.Held());

    Engine::Time::SetTimeScale(0.0f);
    test.Step();
    EXPECT_FALSE(rig.Held()) << "game time stands still";
    Engine::Time::SetTimeScale(1.0f);
    test.Step();
    EXPECT_TRUE(rig.Held());

    // The catch comes last because it disables the looking for good and nothing here switches it
    // back on.
    test.dispatcher->Publish(GameEvent::PlayerCatched);
    test.Step();
    EXPECT_FALSE(rig.Held()) << "caught: the view no longer turns";
}

TEST(MouseLook, LeavingTheSceneLetsThePointerGo) {
    GameTestWorld test;
    MouseLookRig rig(test, false);
    ASSERT_TRUE(rig.Held());
    // The capture belongs to the input system, which outlives the scene's objects, so MouseLook
    // must release it as it is destroyed. The check below asks the input directly, because the
    // rig's pointer to the component is no longer valid after the step.
    test.world.Destroy(rig.look->GetGameObject());
    test.Step();
    EXPECT_FALSE(test.input.IsPointerCaptured());
}

}  // namespace
