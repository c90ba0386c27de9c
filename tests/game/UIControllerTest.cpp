/*
 * Drives the play scene's HUD through pausing, continuing, game events and loss of focus, and
 * checks what is shown and how fast time runs. Hud builds the scene in code and keeps a journal of
 * published events; DesktopKeys adds an input system and key handling on top of it, so the same
 * screen is also worked from the keyboard and mouse. The time scale is global to the process, so
 * whatever freezes it has to set it back to 1 before the next test. Two further groups check the
 * text of the frame rate read-out, which needs no HUD.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/FPSCounter.h"
#include "game/ui/PauseScreen.h"
#include "game/ui/UIController.h"

using namespace ProjectGrimhalde;

namespace {

/// A play scene's HUD built in code: the HUD group, the pause and flashlight buttons, the pause
/// screen (authored inactive) with its continue button, and the controller. A journal records
/// every game event with the time scale and the pause screen's state at that moment.
class Hud : public testing::Test {
protected:
    // Everything is created and wired before the single step at the end, so the tests begin with a
    // scene that has already run one frame.
    void SetUp() override {
        world.CreateScene("Test");
        dispatcher =
            &world.CreateObject("GameEventsDispatcher").AddComponent<GameEventsDispatcher>();
        playerUI = &world.CreateObject("PlayerUI");
        flashlightButton = &world.CreateObject("FlashlightButton", &playerUI->GetTransform())
                                .AddComponent<Engine::Button>();
        pauseButton = &world.CreateObject("PauseButton").AddComponent<Engine::Button>();
        Engine::GameObject& screenObject = world.CreateObject("PauseScreen");
        // Switched off before the component is added, so the pause screen is never enabled while
        // the scene is being built.
        screenObject.SetActive(false);
        pauseScreen = &screenObject.AddComponent<PauseScreen>();
        // A child of the screen, so it is shown and hidden together with it.
        continueButton = &world.CreateObject("ContinueButton", &screenObject.GetTransform())
                              .AddComponent<Engine::Button>();
        pauseScreen->Setup(continueButton);
        controller = &world.CreateObject("UIController").AddComponent<UIController>();
        controller->Setup(playerUI, pauseScreen, pauseButton, flashlightButton);
        // The line is put together while the event is being published, so it records the state in
        // the middle of a pause or continue, which the checks made afterwards cannot see.
        dispatcher->OnEventPublished.SubscribeCallable(&journal, [this](GameEvent gameEvent) {
            journal.push_back(fmt::format(
                "{} scale {} screen {}", Engine::EnumName(gameEvent), Engine::Time::TimeScale(),
                pauseScreen->GetGameObject().ActiveSelf() ? "shown" : "hidden"));
        });
        world.Step(0.02f);
    }
    // Several tests end while paused; without this the next one would start with time frozen.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    bool Shown(const Engine::Component& component) const {
        // Takes the parents into account: a button whose own flag is on still counts as not shown
        // when its group is off.
        return component.GetGameObject().ActiveInHierarchy();
    }
    /// The pause screen's listener count on its continue event.
    size_t ContinueSubscribers() const {
        return pauseScreen->OnContinueButtonClick.SubscriberCount();
    }

    // Creates and owns the objects; the pointers below only refer to them and the fixture frees
    // none.
    Engine::World world;
    GameEventsDispatcher* dispatcher = nullptr;
    Engine::GameObject* playerUI = nullptr;
    Engine::Button* flashlightButton = nullptr;
    Engine::Button* pauseButton = nullptr;
    Engine::Button* continueButton = nullptr;
    PauseScreen* pauseScreen = nullptr;
    UIController* controller = nullptr;
    std::vector<std::string> journal;
};

TEST_F(Hud, ASceneStartsPlayingWithThePauseScreenHiddenAndNotEnabled) {
    EXPECT_TRUE(playerUI->ActiveSelf());
    EXPECT_TRUE(Shown(*pauseButton));
    EXPECT_TRUE(Shown(*flashlightButton));
    EXPECT_FALSE(Shown(*pauseScreen));
    EXPECT_FALSE(pauseScreen->IsEnabled());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(Hud, PausingFreezesTimeBeforeTheOpeningIsAnnouncedAndContinuingAnnouncesWhileFrozen) {
    ASSERT_TRUE(pauseButton->Click());
    // "scale 0 screen shown" means that time was already frozen and the screen already up when the
    // opening was announced.
    EXPECT_EQ(journal, std::vector<std::string>{"OnPauseScreenOpen scale 0 screen shown"});
    EXPECT_TRUE(pauseScreen->IsEnabled());
    EXPECT_FALSE(playerUI->ActiveSelf());
    EXPECT_FALSE(Shown(*pauseButton));
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

    // Frames go on while frozen, and the continue button still works.
    world.Step(0.02f);
    ASSERT_TRUE(continueButton->Click());
    // The closing is announced before time runs again: its entry still says scale 0 and shown,
    // while the checks after the click find scale 1 and the screen hidden.
    const std::vector<std::string> expected = {"OnPauseScreenOpen scale 0 screen shown",
                                               "OnPauseScreenClose scale 0 screen shown"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(pauseScreen->IsEnabled());
    EXPECT_FALSE(Shown(*pauseScreen));
    EXPECT_TRUE(playerUI->ActiveSelf());
    EXPECT_TRUE(Shown(*pauseButton));
}

TEST_F(Hud, TenPauseCyclesLeaveNoSubscriptionAndEachContinueHidesTheScreenOnce) {
    int hidden = 0;
    // Counts how often the screen is disabled, so a continue handled twice or not at all would
    // show up as a wrong total.
    pauseScreen->DisabledEvent().SubscribeCallable(&hidden, [&] { ++hidden; });
    for (int cycle = 0; cycle < 10; ++cycle) {
        ASSERT_TRUE(pauseButton->Click()) << cycle;
        // The continue event has one listener during a pause and none after it. A listener left
        // behind in any cycle would make this 2 in the next.
        EXPECT_EQ(ContinueSubscribers(), 1u) << cycle;
        world.Step(0.02f);
        ASSERT_TRUE(continueButton->Click()) << cycle;
        EXPECT_EQ(hidden, cycle + 1);
        EXPECT_EQ(ContinueSubscribers(), 0u) << cycle;
        world.Step(0.02f);
    }
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // Ten cycles with one opening and one closing each.
    EXPECT_EQ(journal.size(), 20u);
}

struct EventCase {
    GameEvent gameEvent;
    bool playerUIShown;
    bool pauseButtonShown;
    bool flashlightButtonShown;
};

class HudEvents : public Hud, public testing::WithParamInterface<EventCase> {};

// The events are published directly, with no button involved. Publishing OnPauseScreenOpen
// therefore neither opens the screen nor freezes time: the event reports a pause and does not
// cause one.
TEST_P(HudEvents, EachGameEventHidesOnlyItsPartsOfTheHud) {
    const EventCase& c = GetParam();
    dispatcher->Publish(c.gameEvent);
    EXPECT_EQ(playerUI->ActiveSelf(), c.playerUIShown);
    EXPECT_EQ(Shown(*pauseButton), c.pauseButtonShown);
    // Looks at the button's own flag, unlike the line above. After a catch the button is out of
    // sight because its group is hidden, yet its own flag stays on, which is what the table's
    // first row expects.
    EXPECT_EQ(flashlightButton->GetGameObject().ActiveSelf(), c.flashlightButtonShown);
    EXPECT_FALSE(Shown(*pauseScreen));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

// The columns are the HUD group, the pause button and the flashlight button's own flag. A catch
// hides the group and the pause button, the photo hides the two buttons and leaves the group, and
// the remaining events change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, HudEvents,
    testing::Values(EventCase{GameEvent::PlayerCatched, false, false, true},
                    EventCase{GameEvent::FramedPhotoTaken, true, false, false},
                    EventCase{GameEvent::OnPauseScreenOpen, true, true, true},
                    EventCase{GameEvent::OnPauseScreenClose, true, true, true},
                    EventCase{GameEvent::LightHitsGrimhalde, true, true, true},
                    EventCase{GameEvent::GrimhaldeScreamingStart, true, true, true},
                    EventCase{GameEvent::GrimhaldeScreamingEnd, true, true, true},
                    EventCase{GameEvent::RadioLaughted, true, true, true}));

TEST_F(Hud, AfterACatchThePauseButtonIsGoneSoNothingPausesTheGame) {
    dispatcher->Publish(GameEvent::PlayerCatched);
    // A button that is not shown refuses the click and returns false, and the controller's own way
    // of pausing gives the same answer.
    EXPECT_FALSE(pauseButton->Click());
    EXPECT_FALSE(controller->PauseAsIfButtonPressed());
    EXPECT_FALSE(pauseScreen->IsEnabled());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(Hud, UnloadingAPausedSceneSetsTimeBackToNormal) {
    ASSERT_TRUE(controller->PauseAsIfButtonPressed());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Only the pause screen is destroyed, without a continue click, so the return to normal speed
    // has to come from its removal.
    world.Destroy(pauseScreen->GetGameObject());
    world.Step(0.02f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(Hud, LosingFocusWhilePlayingPausesAndNothingResumesUntilContinue) {
    // No frame is stepped before the checks, so the pause must happen within the focus call.
    world.SetApplicationFocus(false);
    EXPECT_TRUE(pauseScreen->IsEnabled());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(playerUI->ActiveSelf());
    world.SetApplicationFocus(true);
    world.Step(0.02f);
    EXPECT_TRUE(pauseScreen->IsEnabled());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Losing it again while paused opens nothing more.
    world.SetApplicationFocus(false);
    // A second pause on top of the first would have added another listener.
    EXPECT_EQ(ContinueSubscribers(), 1u);
    world.SetApplicationFocus(true);
    ASSERT_TRUE(continueButton->Click());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(*pauseButton));
}

TEST_F(Hud, LosingFocusAfterACatchOrThePhotoPausesNothing) {
    for (const GameEvent gameEvent : {GameEvent::PlayerCatched, GameEvent::FramedPhotoTaken}) {
        dispatcher->Publish(gameEvent);
        world.SetApplicationFocus(false);
        EXPECT_FALSE(pauseScreen->IsEnabled()) << Engine::EnumName(gameEvent);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        // Focus is given back so that the next round loses it afresh.
        world.SetApplicationFocus(true);
    }
}

struct RateCase {
    float frameSeconds;
    std::string readOut;
};

class FrameRateReadOut : public testing::TestWithParam<RateCase> {};

// The rate is rounded up: 1 / 0.03 is 33.3 and reads 34, 1 / 0.7 is 1.43 and reads 2. A frame of
// zero length has no rate and gives an empty text.
TEST_P(FrameRateReadOut, IsTheCeilingOfTheFrameRate) {
    EXPECT_EQ(FPSCounter::ReadOut(GetParam().frameSeconds), GetParam().readOut);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameRateReadOut,
                         testing::Values(RateCase{0.025f, "FPS: 40"}, RateCase{0.03f, "FPS: 34"},
                                         RateCase{0.02f, "FPS: 50"},
                                         RateCase{1.0f / 60.0f, "FPS: 60"},
                                         RateCase{0.7f, "FPS: 2"}, RateCase{0.0f, ""}));

// There is no fixture here to reset the time scale, so the test does it itself before the last
// step.
TEST(FrameRateCounter, KeepsItsLastValueWhileTimeIsFrozen) {
    Engine::World world;
    world.CreateScene("Test");
    auto& label = world.CreateObject("FPS").AddComponent<Engine::TextLabel>();
    auto& counter = label.GetGameObject().AddComponent<FPSCounter>();
    counter.Setup(&label);
    world.Step(0.025f);
    EXPECT_EQ(label.Text(), "FPS: 40");
    Engine::Time::SetTimeScale(0.0f);
    // This frame has a different length on purpose: had the counter gone on while frozen, the
    // label would read 34 here and not 40.
    world.Step(0.03f);
    EXPECT_EQ(label.Text(), "FPS: 40");
    Engine::Time::SetTimeScale(1.0f);
    world.Step(0.03f);
    EXPECT_EQ(label.Text(), "FPS: 34");
}

}  // namespace

/// The same HUD with an input system, the hand (use) button in the HUD group and the desktop
/// keys; the hand and torch buttons count their clicks.
class DesktopKeys : public Hud {
protected:
    void SetUp() override {
        // The input system joins before the base SetUp, because that already steps the world once.
        input = &world.AddSystem<Engine::InputSystem>();
        Hud::SetUp();
        interactionButton = &world.CreateObject("InteractionButton", &playerUI->GetTransform())
                                 .AddComponent<Engine::Button>();
        // The counters tell how often a button was really clicked, whichever key or mouse button
        // led to it.
        interactionButton->OnClick().AddCallable(this, [this] { ++uses; });
        flashlightButton->OnClick().AddCallable(this, [this] { ++torches; });
        world.CreateObject("DesktopControls")
            .AddComponent<DesktopControls>()
            .Setup(pauseButton, continueButton, interactionButton, flashlightButton);
        // A second step, so the desktop keys have had a frame before the first press.
        world.Step(0.02f);
    }
    // Down and up are both injected before the one step, so a press begins and ends within a
    // single frame and no key stays held for the next call.
    void Press(Engine::Key key) {
        input->InjectKey(key, true);
        input->InjectKey(key, false);
        world.Step(0.02f);
    }

    Engine::InputSystem* input = nullptr;
    Engine::Button* interactionButton = nullptr;
    int uses = 0;
    int torches = 0;
};

TEST_F(DesktopKeys, EscapeAndBackOpenAndCloseThePauseScreenAsItsTwoButtonsDo) {
    for (const Engine::Key key : {Engine::Key::Escape, Engine::Key::Back}) {
        // The same key opens and then closes, each within one step. The journal below matches the
        // one made by clicking the two buttons.
        Press(key);
        EXPECT_TRUE(Shown(*pauseScreen)) << Engine::KeyName(key);
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        EXPECT_FALSE(Shown(*pauseButton));
        Press(key);
        EXPECT_FALSE(Shown(*pauseScreen)) << Engine::KeyName(key);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_TRUE(Shown(*pauseButton));
    }
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "OnPauseScreenOpen scale 0 screen shown",
                           "OnPauseScreenClose scale 0 screen shown",
                           "OnPauseScreenOpen scale 0 screen shown",
                           "OnPauseScreenClose scale 0 screen shown",
                       }));
    // Held down, a key is one press: its platform repeats open nothing more.
    Engine::PlatformEvent repeat;
    repeat.EventType = Engine::PlatformEvent::Type::KeyDown;
    repeat.KeyCode = Engine::Key::Escape;
    // The first key-down opens the screen. No key-up follows, and the second event is marked as a
    // repeat; if it counted as a new press, the screen would close again.
    input->HandleEvent(repeat);
    world.Step(0.02f);
    repeat.Repeat = true;
    input->HandleEvent(repeat);
    world.Step(0.02f);
    EXPECT_TRUE(Shown(*pauseScreen)) << "the repeat did not close it again";
}

TEST_F(DesktopKeys, EscapeDoesNothingOnceACatchOrThePhotoHidThePauseButton) {
    // The keys must not get past a hidden pause button: neither the screen nor the time scale may
    // change.
    for (const GameEvent hiding : {GameEvent::PlayerCatched, GameEvent::FramedPhotoTaken}) {
        dispatcher->Publish(hiding);
        Press(Engine::Key::Escape);
        Press(Engine::Key::Back);
        EXPECT_FALSE(Shown(*pauseScreen)) << Engine::EnumName(hiding);
        EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(DesktopKeys, EUsesAndFSwitchesTheTorchOnlyWhileTheirButtonsAreShown) {
    Press(Engine::Key::E);
    Press(Engine::Key::F);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(torches, 1);
    // A left click is a touch while the pointer is free, and the hand only while it is held.
    Engine::PlatformEvent click;
    click.EventType = Engine::PlatformEvent::Type::MouseButtonDown;
    // The pointer is free here, so the click arrives as a touch and the use count stays at 1.
    input->HandleEvent(click);
    world.Step(0.02f);
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(input->TouchCount(), 1);
    // The button is released before the pointer is captured, so the next button-down is a new
    // press and not the old touch carried on.
    click.EventType = Engine::PlatformEvent::Type::MouseButtonUp;
    input->HandleEvent(click);
    input->SetPointerCaptured(true);
    click.EventType = Engine::PlatformEvent::Type::MouseButtonDown;
    input->HandleEvent(click);
    world.Step(0.02f);
    // One use came from the E key and one from the click with the pointer captured.
    EXPECT_EQ(uses, 2);

    Press(Engine::Key::Escape);  // paused: the HUD group with both buttons is hidden
    Press(Engine::Key::E);
    Press(Engine::Key::F);
    // `click` still holds the button-down event from above. With the HUD group hidden, neither it
    // nor the two keys may add to the counts.
    input->HandleEvent(click);
    world.Step(0.02f);
    EXPECT_EQ(uses, 2);
    EXPECT_EQ(torches, 1);
}
