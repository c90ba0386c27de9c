#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"

namespace Engine {
namespace {

class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() : input(world.AddSystem<InputSystem>()) {
        input.SetScreenSize({1000, 500});
        world.CreateScene("Test");
    }

    World world;
    InputSystem& input;
};

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = 0;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    return event;
}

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
    input.InjectTouch(3, TouchPhase::Moved, {625, 90});
    world.Step(0.05f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.Phase, TouchPhase::Moved);
    EXPECT_EQ(touch.Position, glm::vec2(625, 90));
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(25, -10));
    EXPECT_NEAR(touch.DeltaTime, 0.05f, 1e-5f);

    world.Step(0.02f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.Phase, TouchPhase::Stationary);
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(0, 0));

    input.InjectTouch(3, TouchPhase::Moved, {630, 90});
    world.Step(0.03f);
    touch = Input::GetTouch(0);
    EXPECT_EQ(touch.DeltaPosition, glm::vec2(5, 0));
    EXPECT_NEAR(touch.DeltaTime, 0.05f, 1e-5f);  // since the move two frames ago

    input.InjectTouch(3, TouchPhase::Ended, {630, 90});
    world.Step(0.02f);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    world.Step(0.02f);
    EXPECT_EQ(Input::TouchCount(), 0);
}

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

TEST_F(InputSystemTest, TouchesKeepLandingOrderAndFingersGetLowestFreeIds) {
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.8f, 0.25f));
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 12, 0.2f, 0.5f));
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 0);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(800, 375));  // y up
    EXPECT_EQ(input.GetTouch(1).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).Position, glm::vec2(200, 250));

    input.HandleSdlEvent(Finger(SDL_FINGERUP, 77, 0.8f, 0.25f));
    world.Step(0.02f);
    world.Step(0.02f);
    input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).FingerId, 1);
    EXPECT_EQ(input.GetTouch(1).FingerId, 0);  // the freed id, placed last
}

TEST_F(InputSystemTest, LeftMouseButtonIsOneTouchAndTouchMadeMouseEventsAreIgnored) {
    input.SetScreenSize({2000, 1000}, {1000, 500});  // two pixels per window unit
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 400));
    SDL_Event fromTouch = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    input.HandleSdlEvent(fromTouch);
    world.Step(0.02f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).FingerId, kInputMouseTouchId);
    EXPECT_EQ(input.GetTouch(0).Position, glm::vec2(201, 199));

    input.HandleSdlEvent(MouseMotion(110, 390));
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).DeltaPosition, glm::vec2(20, 20));
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 110, 390));
    world.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).Phase, TouchPhase::Ended);
    input.HandleSdlEvent(MouseMotion(300, 300));  // no button: no touch
    world.Step(0.02f);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputSystemTest, KeysDriveMovementAxesAndTheOverrideWins) {
    struct Case {
        std::vector<SDL_Scancode> held;
        glm::vec2 expected;
    };
    const float d = 0.70710677f;
    const Case cases[] = {
        {{}, {0, 0}},
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_DOWN}, {0, -1}},
        {{SDL_SCANCODE_A}, {-1, 0}},
        {{SDL_SCANCODE_RIGHT}, {1, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode code : c.held) {
            input.HandleSdlEvent(Key(SDL_KEYDOWN, code));
        }
        const glm::vec2 axes = Input::MovementAxes();
        EXPECT_NEAR(axes.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(axes.y, c.expected.y, 1e-5f);
        for (SDL_Scancode code : c.held) {
            input.HandleSdlEvent(Key(SDL_KEYUP, code));
        }
    }
    input.HandleSdlEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    input.SetJoystickOverride(0.5f, -2.0f);
    EXPECT_EQ(Input::MovementAxes(), glm::vec2(0.5f, -1.0f));
    input.ClearJoystickOverride();
    EXPECT_EQ(Input::MovementAxes(), glm::vec2(0.0f, 1.0f));
}

TEST_F(InputSystemTest, ControllerSticksMoveAndDragALookTouchOnTheRightHalf) {
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32767;  // pushed forwards
    input.HandleSdlEvent(axis);
    EXPECT_NEAR(input.MovementAxes().y, 1.0f, 1e-4f);

    axis.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTX;
    axis.caxis.value = 32767;
    input.SetLookStickSpeed(1000.0f);
    input.HandleSdlEvent(axis);
    world.Step(0.1f);
    world.Step(0.1f);
    const Touch* look = input.FindTouch(kInputLookStickTouchId);
    ASSERT_NE(look, nullptr);
    EXPECT_GT(look->Position.x, Screen::Width() / 2);
    EXPECT_NEAR(look->DeltaPosition.x, 100.0f, 0.5f);
    EXPECT_NEAR(look->DeltaTime, 0.1f, 1e-5f);

    axis.caxis.value = 0;
    input.HandleSdlEvent(axis);
    world.Step(0.1f);
    EXPECT_EQ(input.FindTouch(kInputLookStickTouchId)->Phase, TouchPhase::Ended);
}

struct FocusWatcher : Component {
    ENGINE_OBJECT(FocusWatcher, Component)
public:
    std::vector<bool> told;

protected:
    void OnApplicationFocus(bool hasFocus) override { told.push_back(hasFocus); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

TEST_F(InputSystemTest, WindowFocusAndBackgroundingReachComponentsAsOneFocusChange) {
    auto& watcher = world.CreateObject("Watcher").AddComponent<FocusWatcher>();
    input.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    input.HandleSdlEvent(AppEvent(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_TRUE(watcher.told.empty()) << "raw events wait for the frame's input phase";
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, std::vector<bool>{false});
    input.HandleSdlEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND));
    input.HandleSdlEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, (std::vector<bool>{false, true}));
    input.InjectFocus(false);
    world.Step(0.02f);
    EXPECT_EQ(watcher.told, (std::vector<bool>{false, true, false}));
}

TEST_F(InputSystemTest, ScreenSizeAndRefreshRate) {
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    // Without a video subsystem nothing is known.
    EXPECT_EQ(Screen::CurrentRefreshRate().Numerator, 0u);
    input.SetRefreshRateOverride(RefreshRate{60000, 1001});
    EXPECT_NEAR(Screen::CurrentRefreshRate().Value(), 59.94, 1e-3);
}

}  // namespace
}  // namespace Engine
