/*
 * Sends touches to one button in a test scene and checks how many clicks reach its listeners. The
 * fixture wires a counting component to the button, and each test then acts through raw touch
 * phases, whole taps or direct click calls. Counts add up within a test unless it resets them, so
 * the later expectations build on the earlier ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "tests/ui/UiTestScene.h"

namespace Engine {
namespace {

using Testing::UiTestScene;

class ClickCounter final : public Component {
    ENGINE_OBJECT(ClickCounter, Component)
public:
    void HandleClick() {
        ++Clicks;
        // Optional: when set, the click is also counted in an int owned by the test, which must
        // outlive this component.
        if (Heard != nullptr) {
            ++*Heard;
        }
    }
    void HandleOtherClick() { ++OtherClicks; }
    int Clicks = 0;
    int OtherClicks = 0;
    int* Heard = nullptr;  ///< counts clicks where a test can read it after the component went
};

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
        : button(scene.MakeButton("Use", {300, 300}, {200, 200})),
          counter(scene.world.CreateObject("Listener").AddComponent<ClickCounter>()) {
        button.OnClick().AddListener(&counter, &ClickCounter::HandleClick);
    }

    // Must stay the first member: `button` and `counter` are references to objects made in this
    // scene, and members are initialised in the order they are declared.
    UiTestScene scene;
    Button& button;
    ClickCounter& counter;
};

TEST_F(ButtonTest, AClickIsAPressAndAReleaseInside) {
    struct Case {
        const char* what;
        std::vector<std::pair<TouchPhase, glm::vec2>> steps;
        int clicks;
    };
    // The button is centred on 300, 300 and is 200 wide and high, so it spans 200 to 400 both
    // ways. 350, 380 is therefore inside and 600, 300 outside.
    const Case cases[] = {
        {"tap", {{TouchPhase::Began, {300, 300}}, {TouchPhase::Ended, {300, 300}}}, 1},
        {"drag within",
         {{TouchPhase::Began, {250, 250}},
          {TouchPhase::Moved, {350, 380}},
          {TouchPhase::Ended, {350, 380}}},
         1},
        {"slide off and release outside",
         {{TouchPhase::Began, {300, 300}},
          {TouchPhase::Moved, {600, 300}},
          {TouchPhase::Ended, {600, 300}}},
         0},
        {"slide off and back",
         {{TouchPhase::Began, {300, 300}},
          {TouchPhase::Moved, {600, 300}},
          {TouchPhase::Moved, {300, 300}},
          {TouchPhase::Ended, {300, 300}}},
         1},
        {"press outside, release inside",
         {{TouchPhase::Began, {600, 300}},
          {TouchPhase::Moved, {300, 300}},
          {TouchPhase::Ended, {300, 300}}},
         0},
        {"cancelled", {{TouchPhase::Began, {300, 300}}, {TouchPhase::Canceled, {300, 300}}}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one button and one counter, so each starts from zero. A press left over
        // from one case would also disturb the next.
        counter.Clicks = 0;
        for (const auto& [phase, at] : c.steps) {
            // The same finger id for all the steps, so that they make up one touch.
            scene.Touch(7, phase, at);
        }
        scene.world.Step(0.02f);
        EXPECT_EQ(counter.Clicks, c.clicks) << c.what;
    }
}

TEST_F(ButtonTest, ListenersAddRemoveOneAndRemoveAll) {
    button.OnClick().AddListener(&counter, &ClickCounter::HandleClick);  // twice: runs twice
    button.OnClick().AddListener(&counter, &ClickCounter::HandleOtherClick);
    scene.Tap({300, 300});
    EXPECT_EQ(counter.Clicks, 2);
    EXPECT_EQ(counter.OtherClicks, 1);

    // Takes away one of the two equal registrations and not both: the next tap adds 1 to the 2
    // clicks so far, giving 3.
    button.OnClick().RemoveListener(&counter, &ClickCounter::HandleClick);
    scene.Tap({300, 300});
    EXPECT_EQ(counter.Clicks, 3);
    EXPECT_EQ(counter.OtherClicks, 2);

    button.OnClick().RemoveAllListeners();
    scene.Tap({300, 300});
    EXPECT_EQ(counter.Clicks, 3);
    EXPECT_EQ(counter.OtherClicks, 2);
    // The unchanged counts show that nobody was called; this shows that the list itself is empty.
    EXPECT_EQ(button.OnClick().ListenerCount(), 0u);
}

TEST_F(ButtonTest, NotInteractableMeansNoClickAndADimmedLook) {
    EXPECT_EQ(button.CurrentTint(), glm::vec4(1.0f));
    button.SetInteractable(false);
    scene.Tap({300, 300});
    // A direct click is refused like a tap, and the return value tells the caller so.
    EXPECT_FALSE(button.Click());
    EXPECT_EQ(counter.Clicks, 0);
    const glm::vec4 dimmed = button.CurrentTint();
    EXPECT_LT(dimmed.a, 1.0f);
    EXPECT_LT(dimmed.r, 1.0f);

    // Switched off in the middle of a press: the release does not click.
    button.SetInteractable(true);
    scene.Down(1, {300, 300});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_LT(button.CurrentTint().r, 1.0f);  // darker while pressed
    // Switched straight back on, so the button is interactable again when the finger lifts. The
    // click stays away only if switching off dropped the press.
    button.SetInteractable(false);
    button.SetInteractable(true);
    scene.Up(1, {300, 300});
    EXPECT_EQ(counter.Clicks, 0);
}

TEST_F(ButtonTest, HiddenButtonsDoNotClickAndClicksGoOnAtTimeScaleZero) {
    // The time scale is global and outlives this test's scene, so it is set back to 1 at the end.
    Time::SetTimeScale(0.0f);
    scene.world.Step(0.02f);
    scene.Tap({300, 300});
    EXPECT_EQ(counter.Clicks, 1);
    // A click by object name goes through as well, taking the count from 1 to 2.
    EXPECT_TRUE(scene.ui.ClickButton("Use"));
    EXPECT_EQ(counter.Clicks, 2);

    // Hidden while pressed: the release is lost.
    scene.Down(2, {300, 300});
    // Between the press and the release, so the finger lifts while the button is hidden. Both
    // direct ways of clicking must then return false.
    button.GetGameObject().SetActive(false);
    scene.Up(2, {300, 300});
    EXPECT_EQ(counter.Clicks, 2);
    EXPECT_FALSE(button.Click());
    EXPECT_FALSE(scene.ui.ClickButton("Use"));
    button.GetGameObject().SetActive(true);
    scene.Tap({300, 300});
    // Exactly one more than before: the lost press neither blocks the new tap nor adds a late
    // click.
    EXPECT_EQ(counter.Clicks, 3);
    Time::SetTimeScale(1.0f);
}

TEST_F(ButtonTest, ADestroyedListenerIsSkipped) {
    // Lives in the test because `counter` refers to a destroyed component after the step below and
    // must not be read.
    int heardByTheDestroyed = 0;
    counter.Heard = &heardByTheDestroyed;
    ClickCounter& survivor = scene.world.CreateObject("Survivor").AddComponent<ClickCounter>();
    // Added after `counter`, so the click has to get past the destroyed listener to reach this
    // one.
    button.OnClick().AddListener(&survivor, &ClickCounter::HandleClick);
    scene.world.Destroy(counter.GetGameObject());
    scene.world.Step(0.02f);
    scene.Tap({300, 300});
    EXPECT_EQ(heardByTheDestroyed, 0);
    EXPECT_EQ(survivor.Clicks, 1) << "the click was made and reached the listener still there";
}

}  // namespace
}  // namespace Engine
