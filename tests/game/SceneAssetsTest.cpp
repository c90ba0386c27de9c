/*
 * Loads the game's real scenes and assets through PlayWorld and checks them as play would meet
 * them: the assets validate, the objects other code looks up by name exist, the player walks,
 * collides and turns, and the main menu leads to the right scene. A test builds its own PlayWorld,
 * loads a scene by index and drives it in steps of 1/60 s, with joystick, touches and clicks
 * injected instead of read from a device. The tests that begin at scene 0 first reset the run into
 * a temporary folder and mark the ads as failed. Saved data and the active scene are reached
 * through singletons, so that reset has to come before the world is built and loaded.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetValidator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/interaction/Raycaster.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerViewing.h"
#include "game/player/ViewingSensivitySettings.h"
#include "game/player/WalkingEffect.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::PlayWorld;

namespace {

// Scene indices as PlayWorld::Load takes them; index 0 is the start-up scene, which moves on to
// the main menu by itself after a few frames.
constexpr int Mansion = 2;
constexpr int Cellar = 4;

// Keeps a problem if its path begins with one of the prefixes. rfind with position 0 can match at
// the very start and nowhere else, so "scenes/Mansion.json" passes while "old/scenes/Mansion.json"
// does not. A new scene or configuration file goes unchecked by the first test until its prefix is
// listed here.
bool IsOurs(const std::string& file) {
    for (const char* prefix :
         {"scenes/Mansion", "scenes/Cellar", "scenes/MainMenu", "prefabs/", "anim/", "meshes/",
          "config/MovementConfig", "config/GrimhaldeConfig"}) {
        if (file.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

int CountTagged(const Engine::World& world, const char* tag) {
    int count = 0;
    for (Engine::GameObject* object : world.AllObjects()) {
        count += object->CompareTag(tag) ? 1 : 0;
    }
    return count;
}

TEST(PlayScenes, TheScenesPrefabsClipsAndConfigurationAreSound) {
    PlayWorld play;
    std::vector<std::string> ours;
    // Problems are gathered as text before the single check, so a failing run prints the whole
    // list and not just the first entry.
    for (const Engine::AssetProblem& problem : Engine::ValidateAll(play.assets)) {
        if (IsOurs(problem.file)) {
            ours.push_back(problem.ToString());
        }
    }
    EXPECT_TRUE(ours.empty()) << testing::PrintToString(ours);
}

TEST(PlayScenes, TheMansionHoldsWhatLaterCodeLooksFor) {
    PlayWorld play;
    play.Load(Mansion);
    const Engine::World& world = play.world;
    for (const char* name : {"GrimhaldeRoom_Door", "PuzzleDoor",
                             "PuzzlePiece_4",      "PuzzlePiece_5",
                             "PuzzlePiece_6",      "PuzzlePiece_7",
                             "PuzzlePiece_8",      "Audio_Voices",
                             "TrapdoorKey",        "Trapdoor",
                             "TrapdoorLock",       "DiningRoom_Drawers",
                             "GhostRoom_Bed",      "RadioReceiver",
                             "EmptyRoom",          "RadioRoom",
                             "GhostRoom",          "Study",
                             "TrapdoorRoom",       "DiningRoom",
                             "PlayerSpawnPoint_0", "PlayerSpawnPoint_1",
                             "InventoryDisplay",   "FlashlightButton",
                             "PauseButton",        "Options",
                             "MovementJoystick",   "GameEventsDispatcher"}) {
        // EXPECT lets the loop go on after a miss, so one run reports each absent name. Renaming
        // one of these objects in the scene data breaks this test first.
        EXPECT_NE(world.FindObjectByName(name), nullptr) << name;
    }
    // Asserted, not just expected, because the next check goes through the pointer.
    const Engine::GameObject* spawnPoints = world.FindObjectByName("PuzzlePieceSpawnPoints");
    ASSERT_NE(spawnPoints, nullptr);
    EXPECT_GE(spawnPoints->GetTransform().ChildCount(), 8u);
    // Lower bounds for walls and furniture leave room to redecorate; the player's tag is held to
    // exactly one, so a second player object in the scene fails.
    EXPECT_GT(CountTagged(world, "Wall"), 30);
    EXPECT_GT(CountTagged(world, "Furniture"), 15);
    EXPECT_EQ(CountTagged(world, "Player"), 1);

    Engine::GameObject* player = world.FindObjectByName("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->CompareTag("Player"));
    EXPECT_NE(player->GetComponent<Engine::CharacterController>(), nullptr);
    EXPECT_NE(player->GetComponent<PlayerMovement>(), nullptr);
    EXPECT_NE(player->GetComponent<PlayerViewing>(), nullptr);
    EXPECT_NE(player->GetComponentInChildren<Raycaster>(), nullptr);
    EXPECT_NE(player->GetComponentInChildren<WalkingEffect>(), nullptr);
    EXPECT_EQ(world.FindObjectByName("Button"), nullptr);
    // Hidden until the view ray finds something to use.
    const Engine::Transform* button = player->GetTransform().Find("HUD/PlayerUI/InteractionButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
}

TEST(PlayScenes, TheCellarHoldsItsExitAndTheJewelleryBoxPlaces) {
    PlayWorld play;
    play.Load(Cellar);
    const Engine::World& world = play.world;
    // The spelling "Jewerly" is part of the object names in the scene data; correcting it here
    // alone would make the lookups fail.
    for (const char* name :
         {"CellarDoor", "JewerlyBox", "GrimhaldeRoom_Key", "JewerlyBoxPoint_0", "JewerlyBoxPoint_1",
          "JewerlyBoxPoint_2", "Player", "GameEventsDispatcher"}) {
        EXPECT_NE(world.FindObjectByName(name), nullptr) << name;
    }
}

/// The mansion with the player at its start, settled on the floor.
class MansionWalk : public testing::Test {
protected:
    // Finds the player after loading, since the pointer refers to an object of that scene, then
    // runs 18 frames so the capsule has come to rest before a test measures its position.
    void SetUp() override {
        _play.Load(Mansion);
        _player = &_play.world.FindObjectByName("Player")->GetTransform();
        Run(0.3f);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. Without it a product that lands just under
        // a whole number would lose a frame: 0.3 s is 18 frames, but 17.99 would be cut to 17.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            _play.world.Step(1.0f / 60.0f);
        }
    }
    // Turns the player to a world yaw and pushes the stick fully forward for the given time. The
    // override stays in force until it is cleared, so leaving out the last line would keep the
    // player walking through later Run calls.
    void Walk(float yaw, float seconds) {
        _player->SetEulerAngles({0.0f, yaw, 0.0f});
        _play.input->SetJoystickOverride(0.0f, 1.0f);
        Run(seconds);
        _play.input->ClearJoystickOverride();
    }

    PlayWorld _play;
    Engine::Transform* _player = nullptr;
};

TEST_F(MansionWalk, ThePlayerStartsAtTheFrontDoorOnTheFloor) {
    const glm::vec3 at = _player->Position();
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 1.3f, 0.01f);
    // The expected centre is 0.95 with 0.08 either way, so heights from 0.87 to 1.03 count as
    // standing on the floor.
    EXPECT_NEAR(at.y, 0.9f + 0.05f, 0.08f) << "the capsule's centre, half its height up";
}

TEST_F(MansionWalk, WallsStopThePlayer) {
    Walk(-90.0f, 3.0f);  // west, into the hall's west wall (its face at x = -3.9)
    // The lower limit works out at -3.68: the wall face at -3.9, plus 0.3 for the body, less 0.08
    // of tolerance. The upper limit of -3.0 shows that the player, who started at x = 0, really
    // reached the wall and was not held up earlier.
    EXPECT_GT(_player->Position().x, -3.9f + 0.3f - 0.08f);
    EXPECT_LT(_player->Position().x, -3.0f);
}

TEST_F(MansionWalk, FurnitureStopsThePlayer) {
    // The armchair by the front door, east of the start.
    Engine::GameObject* chair = _play.world.FindObjectByName("Hall_Armchair");
    ASSERT_NE(chair, nullptr);
    const glm::vec3 target = chair->GetTransform().Position();
    const glm::vec3 start = _player->Position();
    // The arguments are x first, then z, because yaw 0 faces +z and grows towards +x. A target due
    // east, with a z difference of 0, gives 90 degrees, in line with the -90 used for west above.
    const float yaw = glm::degrees(std::atan2(target.x - start.x, target.z - start.z));
    Walk(yaw, 3.0f);
    const float distance =
        glm::length(glm::vec2(_player->Position().x - target.x, _player->Position().z - target.z));
    // Measured on the floor plane, since the capsule's centre and the chair's origin may lie at
    // different heights.
    EXPECT_GT(distance, 0.55f) << "the capsule stays outside the chair";
}

TEST_F(MansionWalk, WalkingPlaysFootstepsThroughTheAnimation) {
    Engine::GameObject* head = _play.world.FindObjectByName("Head");
    ASSERT_NE(head, nullptr);
    auto* steps = head->GetComponent<Engine::AudioSource>();
    auto* animator = head->GetComponent<Engine::Animator>();
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(animator, nullptr);
    // Silence at rest is checked first, so the sound heard below must come from walking.
    EXPECT_FALSE(steps->IsPlaying());
    _player->SetEulerAngles({0.0f, 0.0f, 0.0f});
    // Steered by hand and not through Walk, because the sound has to be sampled after each frame;
    // a short step could start and end unnoticed within a longer run.
    _play.input->SetJoystickOverride(0.0f, 1.0f);
    bool heard = false;
    // Gives the walk up to 90 frames, or 1.5 s, to reach a step event, and stops at the first
    // frame with sound.
    for (int i = 0; i < 90 && !heard; ++i) {
        _play.world.Step(1.0f / 60.0f);
        heard = steps->IsPlaying();
    }
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(heard) << "the walk's step events call PlayStepSound";
}

TEST_F(MansionWalk, DragsOnTheLeftHalfNeverTurnTheView) {
    const glm::vec2 screen(_play.input->ScreenSize());
    const float yaw = _player->EulerAngles().y;
    _play.input->InjectTouch(0, Engine::TouchPhase::Began, {screen.x * 0.25f, screen.y * 0.4f});
    Run(0.1f);
    for (int i = 0; i < 30; ++i) {
        // The finger travels at most 29 * 8 = 232 pixels to the right of the quarter mark, which
        // stays within the left half on screens wider than 928 pixels.
        _play.input->InjectTouch(0, Engine::TouchPhase::Moved,
                                 {screen.x * 0.25f + 8.0f * i, screen.y * 0.4f + 5.0f * i});
        _play.world.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(_player->EulerAngles().y, yaw, 1e-4f);

    // The same drag on the right half turns it.
    _play.input->InjectTouch(1, Engine::TouchPhase::Began, {screen.x * 0.75f, screen.y * 0.4f});
    // The first finger was not lifted, so the right-hand drag uses touch id 1 and runs while touch
    // 0 is still held.
    Run(0.1f);
    for (int i = 0; i < 30; ++i) {
        _play.input->InjectTouch(1, Engine::TouchPhase::Moved,
                                 {screen.x * 0.75f + 8.0f * i, screen.y * 0.4f});
        _play.world.Step(1.0f / 60.0f);
    }
    // Wrapped because the raw angles can jump by a full turn: from 359 to 5 the plain difference
    // is -354, the real turn 6 degrees.
    EXPECT_GT(Engine::Math::WrapAngle(_player->EulerAngles().y - yaw), 1.0f);
}

TEST(PlayScenes, TheSensitivitySliderShowsTheSavedValue) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    PlayWorld play;
    play.Load(0);
    // Waits at most 10 frames for the menu, so a start-up that hangs ends in a failed check and
    // not in an endless loop.
    for (int i = 0; i < 10 && ScenesSwitcher::Instance()->ActiveScene() != GameScene::MainMenu;
         ++i) {
        play.world.Step(1.0f / 60.0f);
    }
    // Set once start-up is over and before the Mansion loads, so that the value is in place when
    // the new scene builds its slider.
    SaveLoadSystem::Instance()->SavableData().ViewingSensivitySliderValue = 650.0f;
    play.Load(Mansion);
    // The slider waits on the pause screen, which is hidden until the first pause.
    Engine::Slider* slider = nullptr;
    // The argument true brings hidden components into the search; the slider found here is
    // expected to be inactive.
    for (Engine::Slider* candidate : play.world.FindAllComponents<Engine::Slider>(true)) {
        if (candidate->GetGameObject().Name() == "SensitivitySlider") {
            slider = candidate;
        }
    }
    ASSERT_NE(slider, nullptr);
    EXPECT_FALSE(slider->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(slider->Value(), 650.0f);
}

// One saved scene name and the scene Play must open for it. The lower-case "cellar" row shows that
// names are compared by exact case and that an unrecognised name falls back to the Mansion.
struct MenuCase {
    const char* Name;
    const char* SavedScene;
    GameScene Expected;
};

class MainMenuPlay : public testing::TestWithParam<MenuCase> {};

TEST_P(MainMenuPlay, PlayEntersTheSavedSceneWhenTheEntranceEndsAndQuitCloses) {
    const MenuCase& c = GetParam();
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    PlayWorld play;
    play.Load(0);
    for (int i = 0; i < 10 && ScenesSwitcher::Instance()->ActiveScene() != GameScene::MainMenu;
         ++i) {
        play.world.Step(1.0f / 60.0f);
    }
    ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
    // Only the scene name is replaced, after the menu is up and before the step that lets its
    // Start run.
    SaveLoadSystem::Instance()->SavableData().CurrentPlayerScene = c.SavedScene;
    play.world.Step(1.0f / 60.0f);  // the menu's Start binds the buttons
    ASSERT_TRUE(play.ui->ClickButton("PlayButton"));
    // The first click starts the entrance, and from then on both buttons refuse clicks, so the
    // walk can be neither restarted nor cut short by quitting.
    EXPECT_FALSE(play.ui->ClickButton("PlayButton"));
    EXPECT_FALSE(play.ui->ClickButton("QuitButton"));
    // The entrance walks up to the door for about three seconds before anything loads.
    for (int frame = 0; frame < 170; ++frame) {
        play.world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
    for (int frame = 0; frame < 20; ++frame) {
        play.world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(ScenesSwitcher::Instance()->ActiveScene(), c.Expected);
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST(MainMenu, TheQuitButtonClosesTheGame) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    PlayWorld play;
    play.Load(0);
    for (int i = 0; i < 3; ++i) {
        play.world.Step(1.0f / 60.0f);
    }
    ASSERT_TRUE(play.ui->ClickButton("QuitButton"));
    EXPECT_TRUE(Engine::Application::QuitRequested());
    // The quit request is process-wide state. Left set, it would fail other tests in the same run
    // that expect no request.
    Engine::Application::ClearQuitRequest();
}

INSTANTIATE_TEST_SUITE_P(
    PlayScenes, MainMenuPlay,
    testing::Values(MenuCase{"NewGameEntersTheMansion", "Mansion", GameScene::Mansion},
                    MenuCase{"SavedInTheCellar", "Cellar", GameScene::Cellar},
                    MenuCase{"AnUnknownSceneEntersTheMansion", "cellar", GameScene::Mansion}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.Name); });

}  // namespace
