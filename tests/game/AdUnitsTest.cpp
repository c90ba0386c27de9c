/*
 * Drives the rewarded and interstitial ad units through a stepping test world and reads the
 * outcome from the button, the log, the reward count and the time scale. A test runs against the
 * local advertising service, whose test ads load, play and close as frames pass, or against a
 * recorder that notes calls and never answers. The installed service, the SDK status and the time
 * scale are global, so the fixture resets them around each test. The status has to be set before a
 * unit is created, and a few frames must pass before a load or show reports back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/services/ServicesFrameSystem.h"
#include "engine/ui/Button.h"
#include "game/ads/VendraAdsInterstitial.h"
#include "game/ads/VendraAdsRewarded.h"
#include "game/ads/VendraAdsSDKData.h"
#include "tests/flow/FlowTestWorld.h"
#include "toolkit/Events/ScriptableEvent.h"

using namespace ProjectGrimhalde;
using Quillmere::Toolwright::Events::ScriptableEvent;

namespace {

/// Records every call the ad units make and answers nothing by itself.
class RecordingAdService final : public Engine::IAdvertisingService {
public:
    // Keeps a reference to the caller's list, so the calls can still be read once the service
    // itself has been replaced.
    explicit RecordingAdService(std::vector<std::string>& calls) : _calls(calls) {}
    void Initialize(const std::string&, bool,
                    Engine::Handle<Engine::IAdsInitializationListener>) override {
        _calls.push_back("Initialize");
    }
    // Constantly true, so a unit that stays silent is held back by the status in VendraAdsSDKData
    // and not by this answer.
    bool IsInitialized() const override { return true; }
    bool IsSupported() const override { return true; }
    // Drops the listener, so no load ever finishes here. A test that wants one reported calls
    // OnAdLoaded on the unit itself.
    void Load(const std::string& adUnitId, Engine::Handle<Engine::IAdsLoadListener>) override {
        _calls.push_back("Load " + adUnitId);
    }
    void Show(const std::string& adUnitId, Engine::Handle<Engine::IAdsShowListener>) override {
        _calls.push_back("Show " + adUnitId);
    }

private:
    // Borrowed from the fixture, which must outlive the service. TearDown installs nullptr before
    // the fixture's members are destroyed.
    std::vector<std::string>& _calls;
};

class AdUnits : public testing::Test {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(folder.Path());
        world.AddSystem<Engine::ServicesFrameSystem>();
        world.CreateScene("Test");
    }
    // Both values outlive the fixture. A recorder left installed would point at a dead list, and a
    // frozen time scale would leak into the next test.
    void TearDown() override {
        Engine::Advertising::Install(nullptr);
        Engine::Time::SetTimeScale(1.0f);
    }
    // Takes the behaviour by value and forces AlreadyInitialized, so a caller fills in only the
    // failure it wants. Call it before creating a unit.
    void AdsUp(Engine::LocalAdvertisingService::Behaviour behaviour = {}) {
        behaviour.AlreadyInitialized = true;
        Engine::Advertising::Local()->SetBehaviour(behaviour);
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    }
    void Record() { Engine::Advertising::Install(std::make_unique<RecordingAdService>(calls)); }
    VendraAdsRewarded& Rewarded() {
        Engine::GameObject& object = world.CreateObject("RewardedButton");
        button = &object.AddComponent<Engine::Button>();
        // The batch stays open until the return, so the component is added and given its button
        // and reward event inside one batch. The button is added before it, because Setup needs
        // the pointer.
        Engine::World::ConstructionBatch batch(world);
        auto& rewarded = object.AddComponent<VendraAdsRewarded>();
        rewarded.Setup(button, reward);
        return rewarded;
    }
    VendraAdsInterstitial& Interstitial() {
        Engine::GameObject& object = world.CreateObject("Interstitial");
        return object.AddComponent<VendraAdsInterstitial>();
    }
    // Advances the world in steps of 1/60 s, so Frames(3) covers 0.05 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    int Rewards() { return rewards; }
    // Without this call the counter stays at 0 whatever is published, so a test subscribes before
    // the ad can finish.
    void CountRewards() { reward->Subscribe(TOOLWRIGHT_CALLBACK(this, &AdUnits::OnReward)); }
    void OnReward() { ++rewards; }

    GrimhaldeTest::TemporaryFolder folder;
    Engine::World world;
    Engine::Button* button = nullptr;
    // The same event goes to the rewarded unit, which publishes it, and to CountRewards, which
    // listens.
    std::shared_ptr<ScriptableEvent> reward = std::make_shared<ScriptableEvent>();
    std::vector<std::string> calls;
    int rewards = 0;
    Engine::LogCapture log;
};

TEST_F(AdUnits, WithTheServiceDownNeitherUnitLogsOrCallsIt) {
    for (const InitializationStatusType status :
         {InitializationStatusType::Failed, InitializationStatusType::None}) {
        // Clears the Failed status of the first pass. The None pass relies on this reset alone,
        // which is why no status is set for it below.
        VendraAdsSDKData::ResetForNewRun();
        if (status == InitializationStatusType::Failed) {
            VendraAdsSDKData::SetInitializationStatus(status);
        }
        Record();
        // Drops the lines written so far, so that the check for an empty log sees only what the
        // units write.
        log.Clear();
        VendraAdsRewarded& rewarded = Rewarded();
        VendraAdsInterstitial& interstitial = Interstitial();
        // Calls the unit directly, since the disabled button would not let a click through.
        rewarded.ShowAd();
        interstitial.ShowAd();
        Frames(3);
        EXPECT_TRUE(calls.empty()) << testing::PrintToString(calls);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(button->Interactable());
        EXPECT_EQ(rewarded.AdUnitId(), "Rewarded_Android");
        EXPECT_EQ(interstitial.AdUnitId(), "Interstitial_Android");
    }
}

TEST_F(AdUnits, ARewardedAdWatchedToTheEndPublishesTheRewardOnce) {
    AdsUp();
    CountRewards();
    Rewarded();
    // The button stays off until the load has been reported, which takes the frames below.
    EXPECT_FALSE(button->Interactable());
    Frames(2);
    EXPECT_TRUE(log.Contains("info", "Loading Ad: Rewarded_Android"));
    EXPECT_TRUE(log.Contains("info", "Ad Loaded: Rewarded_Android"));
    ASSERT_TRUE(button->Interactable());
    ASSERT_TRUE(button->Click());
    // Checked before another frame runs: the click itself turns the button off, so a second click
    // cannot ask for the same ad.
    EXPECT_FALSE(button->Interactable());
    Frames(2);
    ASSERT_TRUE(Engine::Advertising::Local()->Showing().has_value());
    // Ten seconds in one tick carry the test ad past its end. The frames after it let the
    // completion reach the unit.
    Engine::Advertising::Local()->Tick(10.0f);
    Frames(2);
    EXPECT_EQ(Rewards(), 1);
    // Counts the matching lines, because Contains would also pass if the completion were logged
    // twice.
    size_t completed = 0;
    for (const auto& line : log.Lines()) {
        completed += line.text == "Vendra Ads Rewarded Ad Completed" ? 1 : 0;
    }
    EXPECT_EQ(completed, 1u);
}

TEST_F(AdUnits, ASkippedRewardedAdPublishesNothingAndTheNextAdReadiesTheButton) {
    AdsUp();
    CountRewards();
    Rewarded();
    Frames(2);
    ASSERT_TRUE(button->Click());
    Frames(2);
    Engine::Advertising::Local()->PressSkip();
    Frames(2);
    EXPECT_EQ(Rewards(), 0);
    // The click had turned the button off, so being on again shows that the next ad has loaded.
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(log.Contains("Vendra Ads Rewarded Ad Completed"));
}

TEST_F(AdUnits, EveryLoadAddsNoSecondShowListenerSoOneClickShowsOneAd) {
    AdsUp();
    Rewarded();
    Frames(2);
    // Taken after the first load as the baseline. Three more loads follow, and a listener added by
    // each would raise the count by three.
    const size_t listeners = button->OnClick().ListenerCount();
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(button->Click());
        Frames(2);
        Engine::Advertising::Local()->PressSkip();
        Frames(2);
    }
    EXPECT_EQ(button->OnClick().ListenerCount(), listeners);

    // Swapped in only once the next ad is ready, so the button is on and the click's calls land in
    // the list. A doubled listener would show up as a second Show entry.
    Record();
    calls.clear();
    ASSERT_TRUE(button->Click());
    // No frame runs after the click, so the unit asks for the next ad in the same call, right
    // after the show.
    EXPECT_EQ(calls, (std::vector<std::string>{"Show Rewarded_Android", "Load Rewarded_Android"}));
}

TEST_F(AdUnits, ALoadReportedForAnotherUnitIsLoggedAndLeavesTheButtonAlone) {
    // The recorder never answers, so the OnAdLoaded call below is the only load report the unit
    // gets.
    Record();
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    VendraAdsRewarded& rewarded = Rewarded();
    rewarded.OnAdLoaded("Interstitial_Android");
    EXPECT_TRUE(log.Contains("info", "Ad Loaded: Interstitial_Android"));
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(button->OnClick().ListenerCount(), 0u);
}

TEST_F(AdUnits, FailuresAreOneLogLineEachInTheUnitsOwnWords) {
    Engine::LocalAdvertisingService::Behaviour behaviour;
    // Makes the loads of both units fail, so neither ever holds an ad.
    behaviour.LoadFailure = Engine::AdsLoadError::NoFill;
    AdsUp(behaviour);
    VendraAdsRewarded& rewarded = Rewarded();
    VendraAdsInterstitial& interstitial = Interstitial();
    Frames(2);
    EXPECT_TRUE(log.Contains("info",
                             "Error loading Ad Unit Rewarded_Android: NoFill - the local test "
                             "service was told to fail"));
    // The two units word this differently: a dash follows the id here, a colon in the rewarded
    // unit's line.
    EXPECT_TRUE(log.Contains("info",
                             "Error loading Ad Unit: Interstitial_Android - NoFill - the local "
                             "test service was told to fail"));
    // Reported straight to the units, because with every load failing there is no ad whose show
    // could fail.
    rewarded.OnShowFailure("Rewarded_Android", Engine::AdsShowError::NotReady, "not loaded");
    interstitial.OnShowFailure("Interstitial_Android", Engine::AdsShowError::NoConnection,
                               "offline");
    EXPECT_TRUE(
        log.Contains("info", "Error showing Ad Unit Rewarded_Android: NotReady - not loaded"));
    EXPECT_TRUE(
        log.Contains("info", "Error showing Ad Unit Interstitial_Android: NoConnection - offline"));
    EXPECT_FALSE(button->Interactable());
}

TEST_F(AdUnits, AnInterstitialFreezesTimeFromItsStartToItsEnd) {
    AdsUp();
    VendraAdsInterstitial& interstitial = Interstitial();
    Frames(2);
    interstitial.ShowAd();
    EXPECT_TRUE(log.Contains("info", "Showing Ad: Interstitial_Android"));
    // Asking for the ad does not freeze time. The scale drops to 0 only when the start is
    // reported, within the next two frames.
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    Frames(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(Engine::Advertising::Local()->Showing().has_value());
    // Frames go on while frozen; the test ad counts down in real time and closes itself.
    for (int i = 0; i < 400 && Engine::Advertising::Local()->Showing().has_value(); ++i) {
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(AdUnits, AnInterstitialWhoseShowFailsAfterItsStartUnfreezesTime) {
    AdsUp();
    VendraAdsInterstitial& interstitial = Interstitial();
    Frames(2);
    interstitial.ShowAd();
    Frames(2);
    ASSERT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Sent by hand while the ad is running. No completion will follow a failed show, so the
    // failure itself has to restore the time scale.
    interstitial.OnShowFailure("Interstitial_Android", Engine::AdsShowError::VideoPlayerError,
                               "the player stopped");
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // A failure without a start leaves a time scale it did not set alone.
    Engine::Time::SetTimeScale(0.5f);
    // The unit has already given the time scale back, so it must not write it again. 0.5 differs
    // from both 0 and 1, so either write would show.
    interstitial.OnShowFailure("Interstitial_Android", Engine::AdsShowError::NotReady, "none");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
}

}  // namespace
