/*
 * Checks how a UI element ties its enabled flag, its events and its object's active state
 * together. Each test builds a fresh world with one scene, adds an element to an object and drives
 * it through Enable and Disable. The ordering test gathers lifecycle callbacks and event handlers
 * in one shared trace, so their sequence can be compared as a single list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/contracts/Display.h"
#include "game/contracts/IEnableable.h"
#include "game/ui/UIScreen.h"

using namespace ProjectGrimhalde;

namespace {

/// Writes what its own object's activation does into a shared trace.
class TracedScreen final : public UIScreen {
    ENGINE_OBJECT(TracedScreen, UIScreen)
public:
    std::vector<std::string>* trace = nullptr;

protected:
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }

private:
    void Record(const std::string& what) {
        if (trace != nullptr) {
            // IsEnabled is read at the moment of the callback, so the entry shows on which side of
            // the activation the flag changes.
            trace->push_back(what + (IsEnabled() ? " enabled" : " not enabled"));
        }
    }
};

class TestDisplay final : public Display {
    ENGINE_OBJECT(TestDisplay, Display)
};

struct ElementWorld {
    ElementWorld() { world.CreateScene("Test"); }
    Engine::World world;
};

TEST(UIElement, StartsNotEnabledWhetherItsObjectIsShownOrHidden) {
    for (const bool shown : {true, false}) {
        ElementWorld test;
        Engine::GameObject& object = test.world.CreateObject("Element");
        object.SetActive(shown);
        auto& display = object.AddComponent<TestDisplay>();
        // A whole step runs before the check, so a flag raised by activation or by the first frame
        // would be caught too.
        test.world.Step(0.02f);
        EXPECT_FALSE(display.IsEnabled()) << "shown " << shown;
        EXPECT_EQ(object.ActiveSelf(), shown);
    }
}

TEST(UIElement, EnableActivatesFirstAndDisableAnnouncesBeforeDeactivating) {
    ElementWorld test;
    Engine::GameObject& object = test.world.CreateObject("PauseScreen");
    // Hidden before the component is added, so the first OnEnable in the trace comes from Enable
    // itself.
    object.SetActive(false);
    auto& screen = object.AddComponent<TracedScreen>();
    std::vector<std::string> trace;
    screen.trace = &trace;
    IEnableable& element = screen;
    element.EnabledEvent().SubscribeCallable(&trace, [&] {
        trace.push_back(std::string("Enabled, object ") +
                        (object.ActiveSelf() ? "active" : "inactive"));
    });
    element.DisabledEvent().SubscribeCallable(&trace, [&] {
        trace.push_back(std::string("Disabled, object ") +
                        (object.ActiveSelf() ? "active" : "inactive"));
    });

    element.Enable();
    EXPECT_TRUE(element.IsEnabled());
    EXPECT_TRUE(object.ActiveSelf());
    element.Disable();
    EXPECT_FALSE(element.IsEnabled());
    EXPECT_FALSE(object.ActiveSelf());

    // The flag is still down in OnEnable and already down in OnDisable. Both events fall between
    // the two callbacks, while the object is active.
    const std::vector<std::string> expected = {
        "OnEnable not enabled",
        "Enabled, object active",
        "Disabled, object active",
        "OnDisable not enabled",
    };
    EXPECT_EQ(trace, expected);
}

TEST(UIElement, EveryEnableAndDisableRaisesItsEventOnce) {
    ElementWorld test;
    auto& display = test.world.CreateObject("Display").AddComponent<TestDisplay>();
    int enabled = 0;
    int disabled = 0;
    display.EnabledEvent().SubscribeCallable(&enabled, [&] { ++enabled; });
    display.DisabledEvent().SubscribeCallable(&disabled, [&] { ++disabled; });
    for (int cycle = 0; cycle < 3; ++cycle) {
        display.Enable();
        display.Disable();
    }
    // Enabling an element that is already enabled still announces it, as the object's state
    // is set either way.
    display.Enable();
    display.Enable();
    // Three cycles give 3 and 3; the two further Enable calls raise only the first count, to 5.
    EXPECT_EQ(enabled, 5);
    EXPECT_EQ(disabled, 3);
    EXPECT_TRUE(display.IsEnabled());
}

}  // namespace
