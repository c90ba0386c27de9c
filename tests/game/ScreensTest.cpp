/*
 * Runs the game's menu, death, final and play scenes headlessly and checks what the player would
 * see, which scene comes next and what lands in the save file. The scene tests share a fixture
 * that builds the world, steps it at a fixed sixtieth of a second and reaches scripts through
 * singletons and objects through their names. Scene requests take effect in a later step, while
 * most effects of a click or event are checked straight after the call, so the place of each step
 * matters. The remaining tests read asset files directly or drive the tutorial hand in a small
 * hand-built world.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Advertising.h"
#include "engine/services/LocalAdvertisingService.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/GameOptions.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/ui/TutorialHandCursor.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"
#include "tests/support/TextFile.h"
#include "toolkit/Events/ScriptableEvent.h"

using namespace ProjectGrimhalde;

using GrimhaldeTest::ReadFile;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game's real scenes from start-up to the main menu, then the death scene as the catch
/// loads it. Ads are off unless a test switches them on before Start().
class Screens : public testing::Test {
protected:
    // The ad status is static and outlives a test, so it is set here each time. Failed is the
    // offline state; a test that wants ads replaces it through AdsUp().
    void SetUp() override {
        GrimhaldeTest::ResetRun(folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    }
    // The time scale is global. A test that stops early while the game is paused would otherwise
    // leave it at 0 for the next one.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // Drops the Failed status from SetUp(), makes the local ad service report itself as already
    // initialized, and only then announces success, so the service is configured by the time
    // anything acts on that status.
    void AdsUp() {
        VendraAdsSDKData::ResetForNewRun();
        Engine::LocalAdvertisingService::Behaviour behaviour;
        behaviour.AlreadyInitialized = true;
        Engine::Advertising::Local()->SetBehaviour(behaviour);
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Successful);
    }

    // The world is built here and not in SetUp(), which leaves a test room to prepare the ads
    // first. The 0.2 s, about twelve frames, carry the game from scene 0 through start-up to the
    // menu.
    void Start() {
        play = std::make_unique<GrimhaldeTest::PlayWorld>();
        play->Load(0);
        StepFor(0.2f);
        ASSERT_EQ(Switcher().ActiveScene(), GameScene::MainMenu);
    }
    /// The progress as a catch in `scene` leaves it, then the death scene.
    void EnterDeath(const std::string& scene = "Mansion") {
        // These lines change the live record in memory only. Nothing is written here, so the death
        // scene has to save these values itself.
        Saves().SavableData().HasProgress = true;
        Saves().SavableData().CurrentPlayerScene = scene;
        Saves().SavableData().IsCellarVisited = true;
        // With the old file gone, whatever a test reads later must have been written after this
        // point. Removing a file that does not exist is no error.
        std::filesystem::remove(SaveFile());
        Switcher().LoadScene(GameScene::Death);
        // LoadScene only asks for the scene; this one step makes it active. The screen's own Start
        // comes in the step after, so a test that needs it must step once more.
        play->world.Step(kFrame);
        ASSERT_EQ(Switcher().ActiveScene(), GameScene::Death);
    }
    // Steps whole frames until the time is reached, so a length is rounded up: 0.25 s takes about
    // 15 steps, and float rounding in the sum can add one. Tests therefore keep a margin around
    // each deadline instead of checking the exact frame.
    void StepFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            play->world.Step(kFrame);
        }
    }
    /// Shown or hidden, by name.
    Engine::GameObject& Find(const char* name) {
        // Hidden objects are found too, which is what lets a test ask whether a dialog or hint is
        // switched off.
        if (Engine::GameObject* object = play->FindAny(name)) {
            return *object;
        }
        // The fatal ASSERT macros need a function returning void, and this one returns a
        // reference. The failure is recorded by hand, and the throw ends the test before a missing
        // object could be used.
        ADD_FAILURE() << "no object " << name;
        throw std::runtime_error(name);
    }
    Engine::Button& RewardedButton() {
        return *Find("RewardedButton").GetComponent<Engine::Button>();
    }
    // Looks at the dialog's own switch, whereas the error line below counts as shown only if its
    // parents are active as well.
    bool DialogShown() { return Find("GameOverDialog").ActiveSelf(); }
    bool ErrorLineShown() { return Find("RewardedErrorLine").ActiveInHierarchy(); }
    // Loading by path yields the same shared event the death screen listens to, so publishing it
    // from a test acts as a granted reward without any ad.
    std::shared_ptr<Quillmere::Toolwright::Events::ScriptableEvent> Reward() {
        return play->assets.Load<Quillmere::Toolwright::Events::ScriptableEvent>(
            "config/RequestToReward.json");
    }
    ScenesSwitcher& Switcher() { return *ScenesSwitcher::Instance(); }
    SaveLoadSystem& Saves() { return *SaveLoadSystem::Instance(); }
    std::string SaveFile() const { return folder.File("save.json"); }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the save folder must outlast the scripts that write to it.
    GrimhaldeTest::TemporaryFolder folder;
    // Null until Start() has run; the helpers that step the world or look up objects must not be
    // called earlier.
    std::unique_ptr<GrimhaldeTest::PlayWorld> play;
};

// The save must be on disk one step after the scene opens, while the dialog waits: still hidden
// after about 1.8 s, shown by about 2.1 s.
TEST_F(Screens, SavesAtOnceAndShowsTheDialogAfterTwoSeconds) {
    Start();
    EnterDeath("Cellar");
    play->world.Step(kFrame);  // the screen's Start
    const std::string saved = ReadFile(SaveFile());
    EXPECT_NE(saved.find("\"HasProgress\":true"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"CurrentPlayerScene\":\"Cellar\""), std::string::npos) << saved;
    EXPECT_FALSE(DialogShown());
    StepFor(1.8f);
    EXPECT_FALSE(DialogShown());
    StepFor(0.3f);
    EXPECT_TRUE(DialogShown());
}

// One row of the table: the name shown in the test's title, the scene name held in the progress,
// and the scene expected to be active after the reward.
struct RewardCase {
    const char* name;
    const char* savedScene;
    GameScene expected;
};

class DeathSceneReward : public Screens, public testing::WithParamInterface<RewardCase> {};

TEST_P(DeathSceneReward, ARewardContinuesInTheSavedPlaySceneWithTheSaveUnchanged) {
    Start();
    EnterDeath(GetParam().savedScene);
    StepFor(2.2f);
    // Taken after the dialog is up, so the death screen's own save is already in it and any later
    // difference would come from the reward.
    const std::string saved = ReadFile(SaveFile());
    // Publish returns true when the event reaches a listener; the test with the hidden death
    // screen gets false from the same call.
    EXPECT_TRUE(Reward()->Publish());
    // The reward itself neither changes nor saves the progress (the play scene it opens may
    // record its own things once it runs).
    EXPECT_EQ(ReadFile(SaveFile()), saved);
    // The scene change waits for a step, which is why the file could be compared above before the
    // play scene had a chance to write.
    StepFor(0.1f);
    EXPECT_EQ(Switcher().ActiveScene(), GetParam().expected);
    EXPECT_TRUE(Saves().SavableData().HasProgress);
    EXPECT_TRUE(Saves().SavableData().IsCellarVisited);
    EXPECT_EQ(Saves().SavableData().CurrentPlayerScene, GetParam().savedScene);
}

// Scene names are matched exactly, including case: \"Cellar\" opens the cellar, but \"cellar\"
// matches no play scene, so the reward loads nothing and the death scene stays.
INSTANTIATE_TEST_SUITE_P(Table, DeathSceneReward,
                         testing::Values(RewardCase{"Mansion", "Mansion", GameScene::Mansion},
                                         RewardCase{"Cellar", "Cellar", GameScene::Cellar},
                                         RewardCase{"LowerCase", "cellar", GameScene::Death},
                                         RewardCase{"UpperCase", "MANSION", GameScene::Death},
                                         RewardCase{"Empty", "", GameScene::Death}),
                         [](const testing::TestParamInfo<RewardCase>& info) {
                             // GoogleTest requires these names to be unique and made of letters,
                             // digits and underscores, so each row brings its own instead of using
                             // the saved scene's text.
                             return std::string(info.param.name);
                         });

TEST_F(Screens, ASecondClickWithinThreeSecondsIsRefused) {
    Start();
    EnterDeath();
    StepFor(2.2f);
    // As if an ad had loaded: ads are off here, so nothing else touches the button.
    RewardedButton().SetInteractable(true);
    // The first click starts the three seconds. The click straight after and the one at 2.8 s are
    // refused, and at about 3.1 s the button is usable again, which also shows that refused clicks
    // do not start the wait anew.
    EXPECT_TRUE(play->ui->ClickButton("RewardedButton"));
    EXPECT_FALSE(play->ui->ClickButton("RewardedButton"));
    StepFor(2.8f);
    EXPECT_FALSE(play->ui->ClickButton("RewardedButton"));
    StepFor(0.3f);
    EXPECT_TRUE(RewardedButton().Interactable());
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::Death);
}

TEST_F(Screens, ExitDeletesTheProgressBeforeTheMenuLoads) {
    Start();
    EnterDeath("Cellar");
    StepFor(2.2f);
    ASSERT_TRUE(play->ui->ClickButton("ExitButton"));
    // No step has run since the click, so the progress is reset inside the click itself while the
    // menu is still only requested. A menu loaded before the reset would offer to continue the old
    // run. \"Mansion\" is the scene a fresh record starts with.
    EXPECT_FALSE(Saves().SavableData().HasProgress);
    EXPECT_EQ(Saves().SavableData().CurrentPlayerScene, "Mansion");
    EXPECT_NE(Switcher().ActiveScene(), GameScene::MainMenu);
    StepFor(0.1f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::MainMenu);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(Screens, OfflineTheRewardedButtonStaysGreyWithTheErrorLineAndExitStillWorks) {
    Start();
    EnterDeath();
    StepFor(2.2f);
    // The dialog has been up for about 0.2 s here, so the grey button is its settled offline state
    // and not a moment of loading. The exit must not depend on ads.
    EXPECT_FALSE(RewardedButton().Interactable());
    EXPECT_TRUE(ErrorLineShown());
    EXPECT_FALSE(play->ui->ClickButton("RewardedButton"));
    EXPECT_TRUE(play->ui->ClickButton("ExitButton"));
}

TEST_F(Screens, OnlineTheAdIsReadyBeforeTheDialogAndWatchingItContinues) {
    AdsUp();
    Start();
    EnterDeath("Cellar");
    StepFor(2.2f);
    // The ad is requested while the dialog is still waiting its two seconds, so the button is
    // usable as soon as the player sees it.
    EXPECT_TRUE(RewardedButton().Interactable());
    EXPECT_FALSE(ErrorLineShown());
    ASSERT_TRUE(play->ui->ClickButton("RewardedButton"));
    StepFor(0.1f);
    ASSERT_TRUE(Engine::Advertising::Local()->Showing().has_value());
    EXPECT_EQ(Engine::Advertising::Local()->Showing()->AdUnitId, "Rewarded_Android");
    StepFor(5.2f);  // the test ad closes itself as completed when nobody is at the window
    // Completion publishes the reward, which only requests the cellar; these extra frames let the
    // scene change happen.
    StepFor(0.1f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::Cellar);
}

TEST_F(Screens, ASkippedAdLeavesTheScreenAndTheNextAdMakesTheButtonUsable) {
    AdsUp();
    Start();
    EnterDeath();
    StepFor(2.2f);
    ASSERT_TRUE(play->ui->ClickButton("RewardedButton"));
    StepFor(0.1f);
    // A skipped ad grants no reward, so no scene is requested. The 3.2 s that follow outlast the
    // three-second refusal after a click, leaving the next loaded ad as the condition for a usable
    // button.
    Engine::Advertising::Local()->PressSkip();
    StepFor(3.2f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::Death);
    EXPECT_TRUE(RewardedButton().Interactable());
}

TEST_F(Screens, ARewardAfterTheScreenWentDoesNotReachIt) {
    Start();
    EnterDeath();
    StepFor(2.2f);
    // Fetched while the screen is still active, then published after it is hidden. The event asset
    // outlives its listeners, so the screen has to stop listening when it is deactivated.
    auto reward = Reward();
    Find("DeathScreen").SetActive(false);
    EXPECT_FALSE(reward->Publish());
    StepFor(0.1f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::Death);
}

TEST_F(Screens, TheFinalScreensButtonResetsTheProgressAndShowsTheMenu) {
    Start();
    Saves().SavableData().HasProgress = true;
    Switcher().LoadScene(GameScene::Final);
    StepFor(0.1f);
    ASSERT_EQ(Switcher().ActiveScene(), GameScene::Final);
    ASSERT_TRUE(play->ui->ClickButton("FinalQuitButton"));
    EXPECT_FALSE(Saves().SavableData().HasProgress);
    StepFor(0.1f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::MainMenu);
    // Despite its object name, the button leads back to the menu and must not ask the application
    // to close.
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST_F(Screens, LosingFocusInPlaySavesAtOnceAndPausesTheGame) {
    Start();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    ASSERT_EQ(Switcher().ActiveScene(), GameScene::Mansion);
    Saves().SavableData().IsCellarVisited = true;
    // Removed so that the flag found below can only come from a save made by the loss of focus. No
    // step runs in between: saving, showing the pause screen and stopping time all happen within
    // the call.
    std::filesystem::remove(SaveFile());
    play->world.SetApplicationFocus(false);
    EXPECT_NE(ReadFile(SaveFile()).find("\"IsCellarVisited\":true"), std::string::npos);
    EXPECT_TRUE(Find("PauseScreen").ActiveSelf());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Getting the focus back does not resume the game. The world is still stepped for half a
    // second, yet the time scale stays 0 until the player presses the continue button.
    play->world.SetApplicationFocus(true);
    StepFor(0.5f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    ASSERT_TRUE(play->ui->ClickButton("ContinueButton"));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(Screens, TheFirstRunShowsTheHintsUntilTheJoystickFirstMovesAndSavesThat) {
    Start();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    ASSERT_EQ(Switcher().ActiveScene(), GameScene::Mansion);
    EXPECT_TRUE(Find("Mobile").ActiveInHierarchy());
    // Held at exactly zero, the hints stay.
    play->input->SetJoystickOverride(0.0f, 0.0f);
    StepFor(1.0f);
    EXPECT_TRUE(Find("Mobile").ActiveInHierarchy());
    std::filesystem::remove(SaveFile());
    // Any movement counts, here 0.4 on one axis. A single step must hide the hints, set the flag
    // and write the file, which was removed just before to prove the write.
    play->input->SetJoystickOverride(0.0f, 0.4f);
    play->world.Step(kFrame);
    EXPECT_FALSE(Find("Mobile").ActiveInHierarchy());
    EXPECT_FALSE(Find("ControlsTutorial").ActiveSelf());
    EXPECT_TRUE(Saves().SavableData().ControlsTutrialCompleted);
    EXPECT_NE(ReadFile(SaveFile()).find("\"ControlsTutrialCompleted\":true"), std::string::npos);
    // Released before the scenes change; a stick still held would dismiss the hints again as soon
    // as they came back.
    play->input->ClearJoystickOverride();

    // The next visit starts without them; after the progress is deleted they are back.
    Switcher().LoadScene(GameScene::Cellar);
    StepFor(0.1f);
    EXPECT_FALSE(Find("Mobile").ActiveInHierarchy());
    // Deleting the progress also clears the tutorial flag, so the mansion loaded next treats the
    // player as new.
    Saves().DeleteData();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    EXPECT_TRUE(Find("Mobile").ActiveInHierarchy());
}

TEST_F(Screens, TheMenuSaysContinueForASavedRunAndEntersTheSceneItWasIn) {
    Start();
    // Looks the label up on every call, because the menu is loaded again between the two readings
    // and a pointer kept from the first could be stale.
    const auto caption = [this] {
        return Find("PlayButtonLabel").GetComponent<Engine::TextLabel>()->Text();
    };
    EXPECT_EQ(caption(), "Start");
    Saves().SavableData().HasProgress = true;
    Saves().SavableData().CurrentPlayerScene = "Cellar";
    Switcher().LoadScene(GameScene::MainMenu);
    StepFor(0.1f);
    EXPECT_EQ(caption(), "Continue");
    ASSERT_TRUE(play->ui->ClickButton("PlayButton"));
    EXPECT_FALSE(Find("PlayButton").ActiveSelf());
    EXPECT_FALSE(Find("QuitButton").ActiveSelf());
    // The door opens with its sound as the walk reaches it, not at the click.
    const Engine::AudioSource& door = *Find("FrontDoor").GetComponent<Engine::AudioSource>();
    // Counted from the click, the door is silent at 1.1 s and sounding at 1.5 s; the menu is still
    // active at 2.8 s and the cellar at 3.2 s. Changing the length of the walk means moving these
    // margins too.
    StepFor(1.1f);
    EXPECT_FALSE(door.IsPlaying());
    StepFor(0.4f);
    EXPECT_TRUE(door.IsPlaying());
    StepFor(1.3f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::MainMenu);
    StepFor(0.4f);
    EXPECT_EQ(Switcher().ActiveScene(), GameScene::Cellar);
}

TEST_F(Screens, ThePauseAndContinueButtonsClickAudibly) {
    Start();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    ASSERT_EQ(Switcher().ActiveScene(), GameScene::Mansion);
    // The sound lives on the HUD, which stays shown while the buttons come and go.
    Engine::AudioSource& click = *Find("HUD").GetComponent<Engine::AudioSource>();
    for (const char* name : {"PauseButton", "ContinueButton"}) {
        // Silences what the previous button started, otherwise the pause click could still be
        // playing and pass for the continue click.
        click.Stop();
        ASSERT_TRUE(play->ui->ClickButton(name)) << name;
        EXPECT_TRUE(click.IsPlaying()) << name;
        play->world.Step(kFrame);
    }
}

TEST_F(Screens, TheTorchInHandIsHiddenWhileThePauseScreenShowsAndComesBackAfter) {
    Start();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    // Counts the enabled renderers under the torch, including those on inactive objects, so hiding
    // is measured on the renderers and not on the objects.
    const auto shownParts = [this] {
        int shown = 0;
        for (const auto* renderer :
             Find("Torch").GetComponentsInChildren<Engine::MeshRenderer>(true)) {
            shown += renderer->Enabled() ? 1 : 0;
        }
        return shown;
    };
    const int parts = shownParts();
    // With no visible part at the start, the checks for hidden and restored would both hold
    // trivially.
    ASSERT_GT(parts, 0);
    ASSERT_TRUE(play->ui->ClickButton("PauseButton"));
    play->world.Step(kFrame);
    EXPECT_EQ(shownParts(), 0);
    ASSERT_TRUE(play->ui->ClickButton("ContinueButton"));
    play->world.Step(kFrame);
    EXPECT_EQ(shownParts(), parts);
}

TEST_F(Screens, TheHintsGoWithTheHudWhenThePlayerIsCaught) {
    Start();
    Switcher().LoadScene(GameScene::Mansion);
    StepFor(0.1f);
    ASSERT_TRUE(Find("Mobile").ActiveInHierarchy());
    // The hints must vanish within the publication, as no step follows. Being caught is not the
    // same as learning the controls, so the flag stays false and the hints can return on the next
    // visit.
    GameEventsDispatcher::Instance()->Publish(GameEvent::PlayerCatched);
    EXPECT_FALSE(Find("Mobile").ActiveInHierarchy());
    EXPECT_FALSE(Saves().SavableData().ControlsTutrialCompleted);
}

/// Every button of the screens, the menu and the HUD is at least 130 units of the 1920x1080
/// reference canvas on each side (about 1 cm on a 6-inch phone).
TEST(ScreensLayout, EveryButtonIsLargeEnoughForAFinger) {
    for (const char* file : {"scenes/MainMenu.json", "scenes/Death.json", "scenes/Final.json",
                             "prefabs/Player.json"}) {
        const nlohmann::json document =
            nlohmann::json::parse(ReadFile(std::string(GRIMHALDE_SOURCE_DIR) + "/assets/" + file));
        // Work list for a depth-first walk without recursion. It holds pointers into the document,
        // which is const and outlives the loop, so they stay valid.
        std::vector<const nlohmann::json*> open;
        // A scene file lists its root objects under \"objects\"; a prefab file is itself the
        // single root.
        if (document.contains("objects")) {
            for (const auto& object : document["objects"]) {
                open.push_back(&object);
            }
        } else {
            open.push_back(&document);
        }
        int buttons = 0;
        while (!open.empty()) {
            // The reference is to the JSON object, not to the list's slot, so it survives the pop
            // and the later pushes of children.
            const nlohmann::json& object = *open.back();
            open.pop_back();
            bool button = false;
            const nlohmann::json* size = nullptr;
            if (object.contains("components")) {
                // The whole component list is read before judging, since the frame with the size
                // may stand before or after the button.
                for (const auto& component : object["components"]) {
                    button = button || component["type"] == "Button";
                    if (component["type"] == "LayoutFrame" && component.contains("fields")) {
                        size = &component["fields"]["_sizeDelta"];
                    }
                }
            }
            if (button) {
                ++buttons;
                // A button without a frame size cannot be measured and ends the test. Both sides
                // are checked: 200 by 120 fails on the second.
                ASSERT_NE(size, nullptr) << file << ": " << object["name"];
                EXPECT_GE((*size)[0].get<float>(), 130.0f) << file << ": " << object["name"];
                EXPECT_GE((*size)[1].get<float>(), 130.0f) << file << ": " << object["name"];
            }
            if (object.contains("children")) {
                for (const auto& child : object["children"]) {
                    open.push_back(&child);
                }
            }
        }
        // Guards against a file whose buttons were moved or renamed in type, which would otherwise
        // pass with nothing measured.
        EXPECT_GT(buttons, 0) << file;
    }
}

/// A hand with an animator whose states are the three demonstrations, the two drags mirrored
/// and an idle one.
struct HandRig {
    HandRig() {
        world.CreateScene("Test");
        auto controller = std::make_shared<Engine::AnimatorController>();
        for (const char* state :
             {"Idle", "TutorialHandDragging", "TutorialHandDragging_Circle", "TutorialHandClicking",
              "TutorialHandDragging_Mirrored", "TutorialHandDragging_Circle_Mirrored"}) {
            auto clip = std::make_shared<Engine::AnimationClip>();
            clip->Name = state;
            // At two seconds a clip is long enough that the 30 frames stepped by a test, half a
            // second, end at a normalized time of 0.25 without wrapping round.
            clip->Length = 2.0f;
            clip->Loop = true;
            controller->States.push_back({state, clip, 1.0f});
        }
        object = &world.CreateObject("Hand");
        // Kept inactive while the parts are added, so that a test can choose the animation first
        // and then trigger the start by activating the object.
        object->SetActive(false);
        animator = &object->AddComponent<Engine::Animator>();
        animator->SetController(controller);
        cursor = &object->AddComponent<TutorialHandCursor>();
    }
    Engine::World world;
    Engine::GameObject* object = nullptr;
    Engine::Animator* animator = nullptr;
    TutorialHandCursor* cursor = nullptr;
};

TEST(TutorialHand, EveryShowingStartsItsDemonstrationFromTheBeginning) {
    using Animation = TutorialHandCursor::TutorialCursorAnimation;
    for (const Animation animation :
         {Animation::Dragging, Animation::DraggingCircle, Animation::Clicking}) {
        HandRig rig;
        rig.cursor->SetPlayableAnimation(animation);
        rig.object->SetActive(true);
        EXPECT_EQ(rig.animator->CurrentStateName(), TutorialHandCursor::StateName(animation));
        for (int frame = 0; frame < 30; ++frame) {
            rig.world.Step(kFrame);
        }
        EXPECT_GT(rig.animator->NormalizedTime(), 0.2f);
        // Hidden and shown again with no step between. The time must read exactly 0 at once, so
        // the restart happens on activation and the earlier 0.25 does not carry over.
        rig.object->SetActive(false);
        rig.object->SetActive(true);
        EXPECT_EQ(rig.animator->NormalizedTime(), 0.0f);
        EXPECT_EQ(rig.animator->CurrentStateName(), TutorialHandCursor::StateName(animation));
    }
    // A value beyond the three demonstrations has no state name, and callers get a null pointer
    // that they must check before use.
    EXPECT_EQ(TutorialHandCursor::StateName(static_cast<Animation>(3)), nullptr);
}

// Copies the current options and changes one field, leaving the player's other choices as they
// are. The options are global, so a test that turns this on has to turn it off again.
void ChooseLeftHanded(bool on) {
    PlayerOptions options = GameOptions::Current();
    options.LeftHanded = on;
    GameOptions::Change(options, false);
}

// Left-handed, the controls stand on the other side and the drags the hand shows run the other
// way; switching the layout while it shows starts it again the right way round.
TEST(TutorialHand, LeftHandedItDragsMirroredAndFollowsTheSwitch) {
    using Animation = TutorialHandCursor::TutorialCursorAnimation;
    for (const Animation animation :
         {Animation::Dragging, Animation::DraggingCircle, Animation::Clicking}) {
        ChooseLeftHanded(true);
        HandRig rig;
        rig.cursor->SetPlayableAnimation(animation);
        rig.object->SetActive(true);
        EXPECT_EQ(rig.animator->CurrentStateName(),
                  TutorialHandCursor::MirroredStateName(animation));
        // Switched while the hand is visible; one step later the unmirrored state must be playing.
        // It also leaves the global option right-handed for the next pass and for later tests.
        ChooseLeftHanded(false);
        rig.world.Step(kFrame);
        EXPECT_EQ(rig.animator->CurrentStateName(), TutorialHandCursor::StateName(animation));
    }
    // Wrapped in a string so that the text is compared; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(std::string(TutorialHandCursor::MirroredStateName(Animation::Clicking)),
              TutorialHandCursor::StateName(Animation::Clicking))
        << "a tap in place needs no mirror";
}

// The mirrored drags are the authored ones with every x of the hand's path turned round, and
// the hand's controller plays them.
TEST(TutorialHand, TheMirroredDragsAreTheAuthoredPathsLeftToRight) {
    const auto read = [](const std::string& name) {
        return nlohmann::json::parse(
            GrimhaldeTest::ReadFile(std::string(GRIMHALDE_SOURCE_DIR) + "/assets/anim/" + name));
    };
    const nlohmann::json controller = read("TutorialHand.controller.json");
    for (const std::string clip : {"TutorialHandDragging", "TutorialHandDragging_Circle"}) {
        nlohmann::json authored = read(clip + ".anim.json");
        const nlohmann::json mirrored = read(clip + "_Mirrored.anim.json");
        for (auto& track : authored["tracks"]) {
            if (track["property"] == "framePosition") {
                for (auto& key : track["keys"]) {
                    // A key is a time followed by a value, and only the value's first number
                    // changes: [0.5, [120, 40]] becomes [0.5, [-120, 40]]. The result is a double,
                    // but the JSON library compares numbers by value, so it still equals a whole
                    // number in the file.
                    key[1][0] = -key[1][0].get<double>() + 0.0;  // no -0 in the file
                }
            }
        }
        authored["name"] = clip + "_Mirrored";
        // Whole documents are compared, so timing, vertical movement and every other track must
        // match; only the name and the x values may differ. An edit to an authored drag needs the
        // same edit in its mirrored file.
        EXPECT_EQ(mirrored, authored) << clip;
        bool played = false;
        for (const auto& state : controller["states"]) {
            // Name and clip path must match in the same state, so a mirrored state that plays the
            // authored clip does not count.
            played = played || (state["name"] == clip + "_Mirrored" &&
                                state["clip"] == "anim/" + clip + "_Mirrored.anim.json");
        }
        EXPECT_TRUE(played) << clip;
    }
}

TEST(TutorialHand, AValueOutsideTheTablePlaysNothing) {
    HandRig rig;
    rig.cursor->SetPlayableAnimation(static_cast<TutorialHandCursor::TutorialCursorAnimation>(7));
    rig.object->SetActive(true);
    rig.world.Step(kFrame);
    // With no state name to play, the cursor leaves the animator alone and it stays in its idle
    // state.
    EXPECT_EQ(rig.animator->CurrentStateName(), "Idle");
}

}  // namespace
