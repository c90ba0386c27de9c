// The test advertisement on screen: it comes with the local service's ad, its buttons reach the
// service, and the game's own interface under it takes no touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TestAdvertisementScreen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/services/AdvertisingTypes.h"
#include "engine/services/IAdsLoadListener.h"
#include "engine/services/IAdsShowListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/LayoutFrame.h"
#include "engine/ui/UiSystem.h"
#include "tests/flow/FlowTestWorld.h"

using Grimhalde::TestAdvertisementScreen;

namespace {

// Drives the ad screen inside a real World that also runs the input, UI and services systems over
// a small menu scene. A test puts an ad up with ShowAd, presses buttons by name through the
// UiSystem or by injected touches, and then steps frames so that the press can travel from the
// screen to the service and back. Results are read from the screen itself, from objects found by
// name, from the count of menu presses, and from this listener, whose load and show callbacks
// append short strings to one shared list.
class AdListener : public Engine::Component,
                   public Engine::IAdsLoadListener,
                   public Engine::IAdsShowListener {
    ENGINE_OBJECT(AdListener, Engine::Component)
public:
    std::vector<std::string> calls;

    void OnAdLoaded(const std::string&) override { calls.push_back("loaded"); }
    void OnAdFailedToLoad(const std::string&, Engine::AdsLoadError, const std::string&) override {
        calls.push_back("load failed");
    }
    void OnShowFailure(const std::string&, Engine::AdsShowError, const std::string&) override {
        calls.push_back("show failed");
    }
    void OnShowStart(const std::string&) override { calls.push_back("start"); }
    void OnShowClick(const std::string&) override { calls.push_back("click"); }
    // The state becomes part of the string, so a skipped ad is heard as "complete Skipped" and one
    // watched through as "complete Completed".
    void OnShowComplete(const std::string&, Engine::AdsShowCompletionState state) override {
        calls.push_back("complete " + Engine::ToString(state));
    }
};

// A 1920x1080 screen (one pixel per canvas unit), a menu with a play button in the middle.
class AdScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(_folder.Path());
        _input.SetScreenSize({1920, 1080});
        _world.CreateScene("Menu");
        Engine::GameObject& canvas = _world.CreateObject("MenuCanvas");
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::LayoutFrame>();
        Engine::GameObject& play = _world.CreateObject("PlayButton", &canvas.GetTransform());
        // The button is centred and has the screen's own size, so the points the tests tap all lie
        // over it. A touch that the ad let through would raise _plays.
        play.AddComponent<Engine::LayoutFrame>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                       {1920, 1080});
        play.AddComponent<Engine::ImageWidget>();
        play.AddComponent<Engine::Button>().OnClick().AddCallable(this, [this] { ++_plays; });
        _listener = &_world.CreateObject("Listener").AddComponent<AdListener>();
    }

    // At the default 0.1 s a frame, ten frames make one second of game time; the waits below count
    // on that.
    void Frames(int count, float seconds = 0.1f) {
        for (int i = 0; i < count; ++i) {
            _world.Step(seconds);
        }
    }
    // Press and release are injected with a step after each, so the systems see them in two
    // separate frames.
    void Tap(const glm::vec2& at) {
        _input.InjectTouch(3, Engine::TouchPhase::Began, at);
        Frames(1);
        _input.InjectTouch(3, Engine::TouchPhase::Ended, at);
        Frames(1);
    }
    // Loads and shows a three-second ad that waits for its close button.
    void ShowAd(bool skippable = true) {
        Engine::LocalAdvertisingService::Behaviour behaviour;
        // The fixture never initializes the service itself, so the behaviour has to say this is
        // done before Load is called.
        behaviour.AlreadyInitialized = true;
        // Keeps the ad up after its three seconds, which gives the tests a close button to press.
        behaviour.CloseWhenCountdownEnds = false;
        behaviour.Skippable = skippable;
        behaviour.AdSeconds = 3.0f;
        Service().SetBehaviour(behaviour);
        Service().Load("Rewarded", _listener);
        Frames(2);
        // A fatal failure here returns from ShowAd only; the test that called it goes on with its
        // next line.
        ASSERT_TRUE(Service().IsLoaded("Rewarded"));
        Service().Show("Rewarded", _listener);
        Frames(2);
        ASSERT_TRUE(_screen.IsShown());
    }
    Engine::LocalAdvertisingService& Service() { return *Engine::Advertising::Local(); }
    Engine::GameObject* Find(const char* name) const { return _world.FindObjectByName(name); }
    // Matches a whole string anywhere in the list and ignores order, so a test with several ads
    // must clear the list between them.
    bool Heard(const std::string& call) const {
        return std::find(_listener->calls.begin(), _listener->calls.end(), call) !=
               _listener->calls.end();
    }

    GrimhaldeTest::TemporaryFolder _folder;
    Engine::World _world;
    // Members are built in the order they are declared: _ui takes the address of _input, so the
    // input system has to be added first.
    Engine::InputSystem& _input = _world.AddSystem<Engine::InputSystem>();
    Engine::UiSystem& _ui = _world.AddSystem<Engine::UiSystem>(_world, &_input);
    Engine::ServicesFrameSystem& _services = _world.AddSystem<Engine::ServicesFrameSystem>();
    TestAdvertisementScreen& _screen = _world.AddSystem<TestAdvertisementScreen>(_world);
    AdListener* _listener = nullptr;
    int _plays = 0;
};

TEST_F(AdScreenTest, AppearsWithTheAdAndGoesWithIt) {
    Frames(3);
    EXPECT_FALSE(_screen.IsShown());
    EXPECT_EQ(Find(TestAdvertisementScreen::kCanvasName), nullptr);

    ShowAd();
    for (const char* name :
         {TestAdvertisementScreen::kCanvasName, TestAdvertisementScreen::kPanelName,
          TestAdvertisementScreen::kSkipButtonName}) {
        EXPECT_NE(Find(name), nullptr) << name;
    }
    // Hidden until the countdown ends.
    EXPECT_EQ(Find(TestAdvertisementScreen::kCloseButtonName), nullptr);
    // At most 0.2 s has gone by in ShowAd's last two frames, so about 2.8 s are left and still
    // read as 3.
    EXPECT_EQ(_screen.CountdownText(), "Ends in 3 s");
    // Drawn last: above every canvas of the game.
    const std::vector<Engine::GameObject*> order = _ui.DrawOrder();
    ASSERT_FALSE(order.empty());
    // The object drawn last may be a widget deep inside a canvas, so the check climbs to its root
    // and compares that name.
    EXPECT_EQ(order.back()->GetTransform().Root().GetGameObject().Name(),
              TestAdvertisementScreen::kCanvasName);

    // Thirty frames of 0.1 s and the two in ShowAd make 3.2 s, just past the three-second
    // countdown.
    Frames(30);
    EXPECT_EQ(_screen.CountdownText(), "The advertisement has ended");
    ASSERT_NE(Find(TestAdvertisementScreen::kCloseButtonName), nullptr);
    EXPECT_TRUE(_ui.ClickButton(TestAdvertisementScreen::kCloseButtonName));
    Frames(3);
    EXPECT_FALSE(_screen.IsShown());
    EXPECT_EQ(Find(TestAdvertisementScreen::kCanvasName), nullptr);
    EXPECT_TRUE(Heard("complete Completed"));
    // Pressing the close button must not also press the menu's button beneath it.
    EXPECT_EQ(_plays, 0);
}

// A phone's Back (or Esc) leaves the ad as a real network's does: early, as a skip that earns
// nothing; once it has ended, as the close that earns the reward. An ad that may not be
// skipped keeps the screen until its end.
TEST_F(AdScreenTest, ButtonsAndBackReachTheService) {
    struct Case {
        const char* what;
        bool skippable;
        float waitSeconds;   // before the press
        const char* button;  // pressed by a script's click; null: `key` is pressed instead
        Engine::Key key;
        bool clicks;             // the script's click goes through
        const char* completion;  // heard afterwards, or "" while the ad stays up
    };
    using Engine::Key;
    const Case cases[] = {
        {"skip", true, 0.0f, TestAdvertisementScreen::kSkipButtonName, Key::Unknown, true,
         "complete Skipped"},
        {"skip a rewarded ad", false, 0.0f, TestAdvertisementScreen::kSkipButtonName, Key::Unknown,
         false, ""},
        {"close too early", true, 0.0f, TestAdvertisementScreen::kCloseButtonName, Key::Unknown,
         false, ""},
        {"close after the end", false, 4.0f, TestAdvertisementScreen::kCloseButtonName,
         Key::Unknown, true, "complete Completed"},
        {"the ad itself", true, 0.0f, TestAdvertisementScreen::kPanelName, Key::Unknown, true, ""},
        {"back while it runs", true, 1.0f, nullptr, Key::Back, true, "complete Skipped"},
        {"escape while it runs", true, 1.0f, nullptr, Key::Escape, true, "complete Skipped"},
        {"back on an ad that may not be skipped", false, 1.0f, nullptr, Key::Back, true, ""},
        {"back after the end", true, 4.0f, nullptr, Key::Back, true, "complete Completed"},
        {"back after the end of one that may not be skipped", false, 4.0f, nullptr, Key::Back, true,
         "complete Completed"},
    };
    // Under the ad, a screen whose own way back Back would press.
    Find("PlayButton")->GetComponent<Engine::Button>()->SetBacksOut(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrimhaldeTest::ResetRun(_folder.Path());
        _listener->calls.clear();
        ShowAd(c.skippable);
        Frames(static_cast<int>(c.waitSeconds * 10.0f));
        if (c.button != nullptr) {
            EXPECT_EQ(_ui.ClickButton(c.button), c.clicks);
        } else {
            _input.InjectKey(c.key, true);
            Frames(1);
            _input.InjectKey(c.key, false);
        }
        Frames(3);
        if (*c.completion != '\0') {
            EXPECT_TRUE(Heard(c.completion));
            EXPECT_FALSE(_screen.IsShown());
        } else {
            EXPECT_TRUE(_screen.IsShown());
            EXPECT_TRUE(Service().Showing().has_value());
            EXPECT_FALSE(Heard("complete Skipped"));
        }
        if (c.button != nullptr && std::string(c.button) == TestAdvertisementScreen::kPanelName) {
            EXPECT_TRUE(Heard("click"));
        }
        EXPECT_EQ(_plays, 0) << "the game under the ad gets nothing";
        Service().Reset();
        Frames(2);
        EXPECT_FALSE(_screen.IsShown());
    }
}

TEST_F(AdScreenTest, FingersReachTheAdNotTheGameUnderIt) {
    Tap({960, 540});
    EXPECT_EQ(_plays, 1);  // the menu works before the ad

    ShowAd();
    Tap({960, 540});  // the middle of the ad: a press on the ad
    EXPECT_EQ(_plays, 1);
    EXPECT_TRUE(Heard("click"));
    EXPECT_TRUE(_screen.IsShown());

    Tap({730, 175});  // the skip button's middle
    EXPECT_TRUE(Heard("complete Skipped"));
    // Tap has already stepped a frame after the release; one more gives the screen time to come
    // down.
    Frames(1);
    EXPECT_FALSE(_screen.IsShown());

    Tap({960, 540});
    EXPECT_EQ(_plays, 2);  // and again once it has gone
}

TEST_F(AdScreenTest, StaysUpAcrossASceneLoad) {
    ShowAd();
    // The next scene's builder adds nothing and reports success, so a skip button found after the
    // load can only be the ad's own.
    _world.SetSceneList({{"Next", [](Engine::World&, Engine::Scene&) { return true; }}});
    _world.LoadScene(0);
    Frames(2);
    EXPECT_NE(Find(TestAdvertisementScreen::kSkipButtonName), nullptr);
    // Being found is not enough: the button must also still take a press after the load.
    EXPECT_TRUE(_ui.ClickButton(TestAdvertisementScreen::kSkipButtonName));
}

}  // namespace
