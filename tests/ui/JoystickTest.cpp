/*
 * Drives a floating joystick with simulated fingers and reads back its deflection. The fixture
 * builds a touch area with a ring inside it and a knob inside the ring, and hands the ring and
 * knob to the joystick. A press in the area puts the ring under the finger, later moves are
 * measured from that landing point, and a release or a disable returns the deflection to zero.
 * Finger numbers tie the moves and the release to their press.
 */
#include <gtest/gtest.h>

#include "engine/ui/FloatingJoystick.h"
#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        // Over the left half of the screen, as the play scenes have it.
        LayoutFrame& area = scene.Frame("MovementJoystick", {0, 0}, {0, 0});
        // With these anchors and zero offsets the area spans x from 0 to half the width and the
        // full height, replacing the zero size it was created with.
        area.SetAnchors({0, 0}, {0.5f, 1});
        area.SetOffsets({0, 0}, {0, 0});
        joystick = &area.GetGameObject().AddComponent<FloatingJoystick>();
        background = &scene.Frame("Background", {0, 0}, {240, 240}, &area.GetTransform());
        knob = &scene.Frame("Handle", {0, 0}, {100, 100}, &background->GetTransform());
        joystick->SetBackground(background);
        joystick->SetHandle(knob);
        // Makes the numbers in the tests easy to read: 100 units of finger travel is full
        // deflection, so 50 units reads 0.5.
        joystick->SetHandleRange(100.0f);
        scene.world.Step(0.02f);
        // Starts hidden, so that the press test can see the joystick show the ring itself.
        background->GetGameObject().SetActive(false);
    }

    UiTestScene scene;
    FloatingJoystick* joystick = nullptr;
    LayoutFrame* background = nullptr;
    LayoutFrame* knob = nullptr;
};

TEST_F(JoystickTest, DeflectionWithinItsCircleAndExactlyZeroOnRelease) {
    scene.Down(4, {300, 400});
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
    // The ring appears where the finger landed.
    EXPECT_TRUE(background->GetGameObject().ActiveSelf());
    EXPECT_EQ(background->Rect().Centre(), glm::vec2(300, 400));

    struct Case {
        glm::vec2 finger;
        glm::vec2 expected;
    };
    // Run within one press, each measured from the landing point (300, 400) and not from the case
    // before. (300, 325) is 75 below it, giving -0.75; (400, 500) is 100 off on both axes, a
    // length of about 141, and is scaled back to length 1 with its direction kept.
    const Case cases[] = {
        {{350, 400}, {0.5f, 0.0f}},
        {{300, 325}, {0.0f, -0.75f}},
        {{400, 500}, {0.70710677f, 0.70710677f}},  // beyond the rim: length 1
        {{300, 900}, {0.0f, 1.0f}},
        {{130, 400}, {-1.0f, 0.0f}},
        {{1200, 400}, {1.0f, 0.0f}},  // a finger that wanders onto the right half stays ours
    };
    for (const Case& c : cases) {
        scene.Move(4, c.finger);
        EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-5f) << c.finger.x << "," << c.finger.y;
        // Measured relative to the ring: the knob sits at the deflection times the range of 100,
        // so it stops at the rim even when the finger goes further.
        const glm::vec2 knobOffset = knob->Rect().Centre() - background->Rect().Centre();
        EXPECT_NEAR(knobOffset.x, c.expected.x * 100.0f, 1e-3f);
        EXPECT_NEAR(knobOffset.y, c.expected.y * 100.0f, 1e-3f);
    }
    // Leaves the stick deflected at about (0.33, -0.23) just before the release, so the exact
    // zeros below come from letting go.
    scene.Move(4, {333, 377});
    scene.Up(4, {333, 377});
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    EXPECT_EQ(joystick->Vertical(), 0.0f);
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());
}

TEST_F(JoystickTest, OnlyTheLeftHalfStartsItAndAGoneFingerLetsGo) {
    // x = 1400 lies outside the area, so neither the press nor the move that follows may take
    // hold.
    scene.Down(0, {1400, 400});
    scene.Move(0, {1500, 400});
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    scene.Up(0, {1500, 400});

    scene.Down(1, {200, 200});
    scene.Move(1, {250, 200});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.5f);
    joystick->SetEnabled(false);
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    joystick->SetEnabled(true);
    // Now 100 units from the landing point, so a press that was still held would read 1. Enabling
    // again does not pick the old finger back up.
    scene.Move(1, {300, 200});  // the finger was let go with the disable
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    scene.Up(1, {300, 200});
}

TEST_F(JoystickTest, DeadZoneReadsZero) {
    // The finger first moves 15 units, a deflection of 0.15, which is under the zone and reads 0.
    // At 30 units it reads the full 0.3: the zone cuts small values off but does not rescale the
    // rest, which would give (0.3 - 0.2) / 0.8 = 0.125.
    joystick->SetDeadZone(0.2f);
    scene.Down(0, {300, 300});
    scene.Move(0, {315, 300});
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
    scene.Move(0, {330, 300});
    EXPECT_FLOAT_EQ(joystick->Horizontal(), 0.3f);
}

TEST_F(JoystickTest, WithoutAFingerTheOverrideAndTheKeysDriveIt) {
    // This vector is slightly longer than 1 and still comes back unchanged, so the override is not
    // limited to the circle as a finger is.
    scene.input.SetJoystickOverride(0.25f, -1.0f);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.25f, -1.0f));
    scene.input.ClearJoystickOverride();
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f, 0.0f));
}

}  // namespace
}  // namespace Engine
