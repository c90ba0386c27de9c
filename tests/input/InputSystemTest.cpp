/*
 * Feeds the input system injected touches and hand-built platform events, with no window, and
 * checks what the game reads back. Touches and focus changes are queued first and read after
 * `world.Step`, whose argument is the frame's length; keys, stick axes and window sizes are read
 * without a step in between. Mouse and finger positions go in with y down and come out as screen
 * pixels with y up.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace Engine {
namespace {

// The world owns the input system. Tests read results from `input` itself or through the static
// `Input` and `Screen`, and both must agree.
class InputSystemTest : public ::testing::Test {
protected:
    // The 1000 by 500 screen is what the expected positions are computed from, unless a test sets
    // another size.
    InputSystemTest() : input(world.AddSystem<InputSystem>()) {
        input.SetScreenSize({1000, 500});
        world.CreateScene("Test");
    }

    // Must stay declared before `input`: members are initialised in this order, and the reference
    // is taken from the world.
    World world;
    InputSystem& input;
};

using Type = PlatformEvent::Type;

// Base of the builders below; fields that a builder does not set keep their defaults.
PlatformEvent Event(Type type) {
    PlatformEvent event;
    event.EventType = type;
    return event;
}

// The position is in window units counted from the top left, not in pixels.
PlatformEvent MouseButtonEvent(Type type, int x, int y) {
    PlatformEvent event = Event(type);
    event.Button = MouseButton::Left;
    event.Position = {x, y};
    return event;
}

PlatformEvent MouseMotion(int x, int y) {
    PlatformEvent event = Event(Type::MouseMotion);
    event.Position = {x, y};
    return event;
}

// The finger number is the platform's own and may be any value; the position is a share of the
// screen, with y down.
PlatformEvent Finger(Type type, std::int64_t finger, float x, float y) {
    PlatformEvent event = Event(type);
    event.Finger = finger;
    event.Normalized = {x, y};
    return event;
}

PlatformEvent KeyEvent(Type type, Key key) {
    PlatformEvent event = Event(type);
    event.KeyCode = key;
    return event;
}

// One event holds until the next for the same axis, so a test sends a held stick once.
PlatformEvent PadAxisEvent(PadAxis axis, float value) {
    PlatformEvent event = Event(Type::PadAxisMotion);
    event.Axis = axis;
    event.Value = value;
    return event;
}

// Follows one touch from landing to removal. Each step is one frame, so the expected delta times
// are sums of step lengths.
TEST_F(InputSystemTest, TouchCarriesDeltasPhasesAndDeltaTimeBetweenChanges) {
    input.InjectTouch(3, TouchPhase::Began, {600, 100});
    world.Step(0.1f);
    ASSERT_EQ(Input::TouchCount(), 1);
    Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.FingerId, 3);
    EXPECT_EQ(touch.Phase, TouchPhase::Began);
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(touch.DeltaTime, 0.0f);

    // Two moves before one frame add up; the delta time runs from the previous change.
    input.InjectTouch(3, TouchPhase::Moved, {610, 104});
    // Both moves land in one frame, so the delta runs from the last reported position: (625, 90) -
    // (600, 100) = (25, -10).
    input.InjectTouch(3, TouchPhase::Moved, {625, 90});
    world.Step(0.05f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.Phase, TouchPhase::Moved);
    EXPECT_EQ(touch.Position, glm::vec2(625, 90));
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(25, -10));
    EXPECT_NEAR(touch.DeltaTime, 0.05f, 1e-5f);

    // A frame without events turns the touch stationary with a zero delta, but must not restart
    // the clock for its delta time.
    world.Step(0.02f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.Phase, TouchPhase::Stationary);
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(0, 0));

    input.InjectTouch(3, TouchPhase::Moved, {630, 90});
    world.Step(0.03f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(5, 0));
    // The quiet frame counts too: 0.02 + 0.03 = 0.05.
    EXPECT_NEAR(touch.DeltaTime, 0.05f, 1e-5f);  // since the move two frames ago

    input.InjectTouch(3, TouchPhase::Ended, {630, 90});
    world.Step(0.02f);
    // An ended touch stays readable for exactly one frame, then leaves the list.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    world.Step(0.02f);
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Both events arrive before the first step. The end is held back a frame, otherwise a quick tap
// would never be seen as begun.
TEST_F(InputSystemTest, TapBetweenTwoFramesIsSeenAsBeganThenEnded) {
    input.InjectTouch(0, TouchPhase::Began, {10, 10});
    input.InjectTouch(0, TouchPhase::Ended, {10, 10});
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    world.Step(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
}

// The landing is reported alone at its own position; both moves wait for the next frame and arrive
// merged, (150, 80) - (100, 100) = (50, -20).
TEST_F(InputSystemTest, ALandingAndAMoveBetweenTwoFramesAreBothSeen) {
    input.InjectTouch(0, TouchPhase::Began, {100, 100});
    input.InjectTouch(0, TouchPhase::Moved, {130, 90});
    input.InjectTouch(0, TouchPhase::Moved, {150, 80});
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(100, 100));
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, glm::vec2(50, -20)) << "no movement is lost";
    EXPECT_NEAR(input.GetTouch(0).DeltaTime, 0.02f, 1e-5f);
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Stationary);
}

// Platform finger numbers 77 and 12 become ids 0 and 1 in landing order. The list order and the
// ids are separate things, which the second half shows.
TEST_F(InputSystemTest, TouchesKeepLandingOrderAndFingersGetLowestFreeIds) {
    input.HandleEvent(Finger(Type::FingerDown, 77, 0.8f, 0.25f));
    input.HandleEvent(Finger(Type::FingerDown, 12, 0.2f, 0.5f));
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    // 0.8 * 1000 = 800 across, and (1 - 0.25) * 500 = 375 up.
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(800, 375));  // y up
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).Position, glm::vec2(200, 250));

    input.HandleEvent(Finger(Type::FingerUp, 77, 0.8f, 0.25f));
    // The first step reports the end, the second drops the touch and frees id 0.
    world.Step(0.02f);
    world.Step(0.02f);
    input.HandleEvent(Finger(Type::FingerDown, 5, 0.5f, 0.5f));
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 0);  // the freed id, placed last
}

// The mouse acts as a touch with a fixed id of its own, and only while the button is held.
TEST_F(InputSystemTest, LeftMouseButtonIsOneTouchAndTouchMadeMouseEventsAreIgnored) {
    input.SetScreenSize({2000, 1000}, {1000, 500});  // two pixels per window unit
    input.HandleEvent(MouseButtonEvent(Type::MouseButtonDown, 100, 400));
    // Marked as made from a touch, this press must not add or move a touch, or one finger would
    // count twice.
    PlatformEvent fromTouch = MouseButtonEvent(Type::MouseButtonDown, 5, 5);
    fromTouch.FromTouch = true;
    input.HandleEvent(fromTouch);
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, kInputMouseTouchId);
    // The middle of the window unit is taken: (100 + 0.5) * 2 = 201 across, and 1000 - (400 + 0.5)
    // * 2 = 199 up.
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(201, 199));

    input.HandleEvent(MouseMotion(110, 390));
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, glm::vec2(20, 20));
    input.HandleEvent(MouseButtonEvent(Type::MouseButtonUp, 110, 390));
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    input.HandleEvent(MouseMotion(300, 300));  // no button: no touch
    world.Step(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
}

// Axes follow the key events at once, with no step. Opposite keys cancel out.
TEST_F(InputSystemTest, KeysDriveMovementAxesAndTheOverrideWins) {
    struct Case {
        std::vector<Key> held;
        glm::vec2 expected;
    };
    // One over the square root of two: a diagonal is scaled to length 1, so it is no faster than a
    // straight move.
    const float d = 0.70710677f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::A, Key::D}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (Key code : c.held) {
            input.HandleEvent(KeyEvent(Type::KeyDown, code));
        }
        const glm::vec2 axes = Input::MovementAxes();
        EXPECT_NEAR(axes.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(axes.y, c.expected.y, 1e-5f);
        // Released again so that held keys do not leak into the next case.
        for (Key code : c.held) {
            input.HandleEvent(KeyEvent(Type::KeyUp, code));
        }
    }
    input.HandleEvent(KeyEvent(Type::KeyDown, Key::W));
    input.SetJoystickOverride(0.5f, -2.0f);
    // The override replaces the held W and is clamped to the range -1 to 1, so -2 reads as -1.
    EXPECT_EQ(Input::MovementAxes(), glm::vec2(0.5f, -1.0f));
    input.ClearJoystickOverride();
    // W was never released, so its axis returns as soon as the override is gone.
    EXPECT_EQ(Input::MovementAxes(), glm::vec2(0.0f, 1.0f));
}

// The left stick feeds the movement axes; the right stick is turned into a touch that drags, so
// code that reads touches also serves a controller.
TEST_F(InputSystemTest, ControllerSticksMoveAndDragALookTouchOnTheRightHalf) {
    input.HandleEvent(PadAxisEvent(PadAxis::LeftY, -1.0f));  // pushed forwards
    EXPECT_NEAR(input.MovementAxes().y, 1.0f, 1e-4f);

    input.SetLookStickSpeed(0.5f);  // half the screen's width a second
    // The same share of the width on a phone held upright and on a wide screen, so the view
    // turns alike on both.
    for (const glm::ivec2 screen :
         {glm::ivec2(1000, 500), glm::ivec2(540, 1200), glm::ivec2(2400, 1080)}) {
        input.SetScreenSize(screen);
        input.HandleEvent(PadAxisEvent(PadAxis::RightX, 1.0f));
        world.Step(0.1f);
        // The second step is the one measured, as a touch that has just landed has no movement
        // yet.
        world.Step(0.1f);
        const Touch* look = input.FindTouch(kInputLookStickTouchId);
        ASSERT_NE(look, nullptr);
        EXPECT_GT(look->Position.x, screen.x / 2);
        // 0.5 of the width a second for 0.1 s is 0.05 of the width: 50, 27 and 120 pixels on the
        // three screens.
        EXPECT_NEAR(look->DeltaPosition.x, 0.05f * static_cast<float>(screen.x), 0.5f);
        EXPECT_NEAR(look->DeltaTime, 0.1f, 1e-5f);

        input.HandleEvent(PadAxisEvent(PadAxis::RightX, 0.0f));
        world.Step(0.1f);
        EXPECT_EQ(input.FindTouch(kInputLookStickTouchId)->Phase, TouchPhase::Ended);
        // Clears the ended touch so that the next screen starts with a new one.
        world.Step(0.1f);
    }
}

// Records each focus call in order, so that repeated or missing calls show up in the list.
struct FocusWatcher : Component {
    ENGINE_OBJECT(FocusWatcher, Component)
public:
    std::vector<bool> told;

protected:
    void OnApplicationFocus(bool hasFocus) override { told.push_back(hasFocus); }
};

// Repeated events of the same kind must give a single call, and `InjectFocus` goes through the
// same path as window events.
TEST_F(InputSystemTest, WindowFocusAndBackgroundingReachComponentsAsOneFocusChange) {
    auto& watcher = world.CreateObject("Watcher").AddComponent<FocusWatcher>();
    input.HandleEvent(Event(Type::FocusLost));
    input.HandleEvent(Event(Type::FocusLost));
    EXPECT_TRUE(watcher.told.empty()) << "raw events wait for the frame's input phase";
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, std::vector<bool>{false});
    input.HandleEvent(Event(Type::FocusGained));
    input.HandleEvent(Event(Type::FocusGained));
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, (std::vector<bool>{false, true}));
    input.InjectFocus(false);
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, (std::vector<bool>{false, true, false}));
}

TEST_F(InputSystemTest, ScreenSizeAndRefreshRate) {
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    // Without a source (no window) nothing is known; an override wins over the source.
    EXPECT_EQ(Screen::CurrentRefreshRate().Numerator, 0u);
    input.SetRefreshRateSource([] { return RefreshRate{144, 1}; });
    EXPECT_EQ(Screen::CurrentRefreshRate().Numerator, 144u);
    input.SetRefreshRateOverride(RefreshRate{60000, 1001});
    // 60000 / 1001 is about 59.94, which is why the rate is kept as a fraction.
    EXPECT_NEAR(Screen::CurrentRefreshRate().Value(), 59.94, 1e-3);

    // Pixels and window units differ here by a factor of two; `Screen` must report the pixels.
    PlatformEvent resized = Event(Type::WindowSize);
    resized.Pixels = {1600, 900};
    resized.WindowUnits = {800, 450};
    input.HandleEvent(resized);
    EXPECT_EQ(Screen::Width(), 1600);
    EXPECT_EQ(Screen::Height(), 900);
}

}  // namespace
}  // namespace Engine
