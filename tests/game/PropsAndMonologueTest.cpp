/*
 * Plays the framed photo, the jewellery box, the scene exits and the monologue in a small scene,
 * and checks the text, sound, colliders and positions that come of it. Props tests load PropsScene
 * through ItemsWorld first, since the lookups go by object name, then act through Interact or a
 * Handle method and move time on with Run or Step. A monologue call ends up as text on the
 * MonologueLine label, which Line reads back. The last test leaves that fixture and goes through
 * real scene switching with a save folder of its own, because it checks the file on disk.
 */
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/SceneList.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/GameEventsDispatcher.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/interaction/FramedPhoto.h"
#include "game/interaction/JewerlyBoxAppearingBehavior.h"
#include "game/interaction/SceneSwitchingTrigger.h"
#include "game/ui/MonologueDisplay.h"
#include "game/ui/PlayerMonologue.h"
#include "tests/game/ItemsWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ItemsWorld;

namespace {

// The photo, the jewellery box over three points (the second turned), two exits and the
// monologue.
const char* const PropsScene = R"(
    {"name": "MonologueLine", "id": "line", "components": [
        {"type": "TextLabel"}, {"type": "MonologueDisplay", "fields": {"_monologueText": "#line"}}]},
    {"name": "Monologue", "components": [{"type": "PlayerMonologue", "fields": {
        "_display": "#line", "_monologueData": "config/MonologueData.json"}}]},
    {"prefab": "prefabs/FramedPhoto.json", "overrides": {"name": "FramedPhoto"}},
    {"name": "Points", "children": [
        {"name": "Point_0", "transform": {"position": [1, 1, 1]}},
        {"name": "Point_1", "transform": {"position": [2, 0.5, 3], "rotation": [0, 40, 0]}},
        {"name": "Point_2", "transform": {"position": [3, 1, 1]}}]},
    {"prefab": "prefabs/JewerlyBox.json", "overrides": {"name": "JewerlyBox",
        "transform": {"position": [9, 9, 9]},
        "components": {"JewerlyBoxAppearingBehavior": {"fields": {
            "_points": ["Points/Point_0", "Points/Point_1", "Points/Point_2"]}}}}},
    {"prefab": "prefabs/CellarDoor.json", "overrides": {"name": "CellarDoor"}},
    {"name": "Hatch", "id": "hatch", "components": [
        {"type": "AudioSource", "fields": {"_clip": "audio/trapdoor_creak.ogg"}},
        {"type": "SceneSwitchingTrigger", "fields": {"_requestedScene": "Cellar"}}]})";

// Compared whole with the label's text, so a change to the wording the game shows has to be made
// here as well.
const char* const ViewingPhoto = "It's her. Grimhalde. She never left this house.";
const char* const NeedKey = "Locked tight. The key must be in a drawer somewhere in the house.";
const char* const DoorClosed = "Locked. It won't budge.";
const char* const RoomKeyLine = "Her name is scratched into this key. Her room, upstairs.";

// GoogleTest builds a new fixture object for each test, so no scene carries over. Load is left to
// the test, which lets it adjust the saved progress on the way in.
class Props : public testing::Test {
protected:
    // An empty string is how the tests recognise that no line is showing.
    std::string Line() { return _items.Get<MonologueDisplay>("MonologueLine").Text(); }
    PlayerMonologue& Monologue() { return _items.Get<PlayerMonologue>("Monologue"); }

    ItemsWorld _items;
};

TEST_F(Props, ThePhotoAnnouncesItselfWithinThePressAndCannotBePressedAgain) {
    _items.Load(PropsScene);
    auto& photo = _items.Get<FramedPhoto>("FramedPhoto");
    int heard = 0;
    // The callback hears other events too, so only FramedPhotoTaken adds to the count.
    GameEventsDispatcher::Instance()->OnEventPublished.SubscribeCallable(
        this, [&](GameEvent e) { heard += e == GameEvent::FramedPhotoTaken ? 1 : 0; });
    bool calledBack = false;
    // No frame runs between this call and the checks, so a count of 1 means the event went out
    // inside Interact.
    photo.Interact([&](Engine::Component&) { calledBack = true; });
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(calledBack) << "no dispatch row runs for the photo";
    // With its collider off, the photo can no longer be found by a ray, which is what rules out a
    // second press.
    EXPECT_FALSE(photo.GetGameObject().GetComponent<Engine::Collider>()->Enabled());
}

// The checks sit 0.05 seconds either side of both ends: the line is due at 1.5 and gone at 6.5,
// and the label is read at 1.45, 1.55, 6.45 and 6.55.
TEST_F(Props, ThePhotosLineComesOneAndAHalfSecondsLaterForFiveSeconds) {
    _items.Load(PropsScene);
    _items.Get<FramedPhoto>("FramedPhoto").Interact(nullptr);
    _items.Run(1.45f);
    EXPECT_EQ(Line(), "");
    _items.Run(0.1f);
    EXPECT_EQ(Line(), ViewingPhoto);
    _items.Run(4.9f);
    EXPECT_EQ(Line(), ViewingPhoto);
    _items.Run(0.1f);
    EXPECT_EQ(Line(), "");
}

// First is called, Gap seconds pass, then Second is called. SecondSeconds counts from that second
// call, not from the first.
struct LineCase {
    const char* Name;
    void (PlayerMonologue::*First)();
    float Gap;
    void (PlayerMonologue::*Second)();
    const char* SecondLine;
    float SecondSeconds;
};

class MonologueLines : public Props, public testing::WithParamInterface<LineCase> {};

// Guards against the first line's countdown hiding the second. With NeedKey at 0 and again at 2.0,
// a leftover three-second countdown would clear the label at 3.0, yet the line must still be there
// at 4.95 and be gone by 5.05.
TEST_P(MonologueLines, ANewLineReplacesTheOldAndStaysItsOwnFullTime) {
    const LineCase& c = GetParam();
    _items.Load(PropsScene);
    (Monologue().*c.First)();
    _items.Run(c.Gap);
    EXPECT_FALSE(Line().empty()) << "no gap before the second line";
    (Monologue().*c.Second)();
    // Read without running a frame, so the replacement has to happen within the call itself.
    EXPECT_EQ(Line(), c.SecondLine);
    _items.Run(c.SecondSeconds - 0.05f);
    EXPECT_EQ(Line(), c.SecondLine);
    _items.Run(0.1f);
    EXPECT_EQ(Line(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MonologueLines,
    testing::Values(LineCase{"NeedKeyTwiceTwoSecondsApart", &PlayerMonologue::HandleNeedKey, 2.0f,
                             &PlayerMonologue::HandleNeedKey, NeedKey, 3.0f},
                    LineCase{"TheKeysLineReplacesTheDoorsLine", &PlayerMonologue::HandleDoorClosed,
                             1.0f, &PlayerMonologue::HandleGrimhaldeRoomKeyPickup, RoomKeyLine,
                             5.0f}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.Name); });

TEST_F(Props, ALineStaysWhileTheGameIsFrozen) {
    _items.Load(PropsScene);
    Monologue().HandleDoorClosed();
    // The time scale is shared by the whole engine, so it must go back to 1 before the test ends.
    // The check in between is an EXPECT, which lets the test carry on to that line even when it
    // fails.
    Engine::Time::SetTimeScale(0.0f);
    _items.Run(5.0f);
    EXPECT_EQ(Line(), DoorClosed);
    Engine::Time::SetTimeScale(1.0f);
    // The countdown stood still during the five frozen seconds and only now runs out.
    _items.Run(3.1f);
    EXPECT_EQ(Line(), "");
}

struct BoxCase {
    const char* Name;
    // The scene gives the box three points, so 0 to 2 are usable; the cases with 5 and -1 try both
    // sides of that range.
    int SavedIndex;
    int ExpectedPoint;  // -1: stays where the scene put it
};

class JewelleryBox : public Props, public testing::WithParamInterface<BoxCase> {};

TEST_P(JewelleryBox, TakesItsSavedPointOrStaysPut) {
    const BoxCase& c = GetParam();
    // The index has to be in the progress before the box chooses its place, so it goes in through
    // Load and not afterwards.
    _items.Load(PropsScene,
                [&](SavableData& progress) { progress.JewerlyBoxPositionIndex = c.SavedIndex; });
    const Engine::Transform& box = _items.Object("JewerlyBox").GetTransform();
    // An unusable index is neither clamped nor redrawn: the box keeps its scene position and the
    // progress keeps the number it had.
    if (c.ExpectedPoint < 0) {
        EXPECT_EQ(box.Position(), glm::vec3(9.0f, 9.0f, 9.0f));
        EXPECT_EQ(_items.Progress().JewerlyBoxPositionIndex, c.SavedIndex);
        return;
    }
    const Engine::Transform& point =
        _items.Object("Point_" + std::to_string(c.ExpectedPoint)).GetTransform();
    EXPECT_LT(glm::distance(box.Position(), point.Position()), 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value. For the point
    // turned by 40 degrees, an unturned box would give cos(20°), about 0.94, and fail. Local
    // rotations can be compared because the Points parent is not turned.
    EXPECT_GT(std::abs(glm::dot(box.LocalRotation(), point.LocalRotation())), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(
    Places, JewelleryBox,
    testing::Values(BoxCase{"SavedFirst", 0, 0}, BoxCase{"SavedSecondTurned", 1, 1},
                    BoxCase{"SavedThird", 2, 2}, BoxCase{"SavedFiveStaysPut", 5, -1},
                    BoxCase{"SavedNegativeStaysPut", -1, -1}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.Name); });

TEST_F(Props, ANewProgressOutsideTheCellarDrawsAPlaceWithoutSaving) {
    _items.Load(PropsScene);
    const int index = _items.Progress().JewerlyBoxPositionIndex;
    // Stops the test on a bad index, which would otherwise be used to look up a point that the
    // scene doesn't have.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_TRUE(_items.SaveFile().is_null()) << "held in memory until the next save";
    EXPECT_LT(
        glm::distance(_items.Object("JewerlyBox").GetTransform().Position(),
                      _items.Object("Point_" + std::to_string(index)).GetTransform().Position()),
        1e-5f);
}

TEST_F(Props, TheCellarDoorSoundsAtOnceAndLoadsItsSceneAFractionLaterAnotherExitIsSilent) {
    _items.Load(PropsScene);
    // The door's request ends in a real scene change, so the world needs the game's scene list
    // before the door is used.
    _items.world.SetSceneList(
        Engine::MakeSceneList(_items.assets, GrimhaldeTest::GameSceneFiles()));
    auto& hatch = _items.Get<SceneSwitchingTrigger>("Hatch");
    hatch.Interact(nullptr);
    EXPECT_FALSE(_items.Get<Engine::AudioSource>("Hatch").IsPlaying()) << "only the cellar door";
    EXPECT_TRUE(hatch.IsInvoking("RequestSceneSwitching"));
    hatch.CancelInvoke();  // one scene change per test
    auto& door = _items.Get<SceneSwitchingTrigger>("CellarDoor");
    door.Interact(nullptr);
    EXPECT_TRUE(_items.Get<Engine::AudioSource>("CellarDoor").IsPlaying());
    // The delay is bracketed: at 0.25 seconds the request is still pending and the old scene
    // active, and by 0.35 it has been made. The extra Step gives the world a frame to change
    // scenes.
    _items.Run(0.25f);
    EXPECT_EQ(_items.world.ActiveScene()->Name(), "Fixture");
    EXPECT_TRUE(door.IsInvoking("RequestSceneSwitching"));
    _items.Run(0.1f);
    _items.Step();
    EXPECT_EQ(_items.world.ActiveScene()->BuildIndex(), static_cast<int>(GameScene::Mansion));
}

TEST(JewelleryBoxInTheCellar, ANewProgressSavesItsDrawnPlaceAtOnce) {
    GrimhaldeTest::TemporaryFolder folder;
    GrimhaldeTest::ResetRun(folder.Path());
    VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
    GrimhaldeTest::PlayWorld play;
    play.Load(0);
    // The limit of ten frames keeps a start-up that never reaches the menu from looping for ever.
    for (int i = 0; i < 10 && ScenesSwitcher::Instance()->ActiveScene() != GameScene::MainMenu;
         ++i) {
        play.world.Step(1.0f / 60.0f);
    }
    ScenesSwitcher::Instance()->LoadScene(GameScene::Cellar);
    play.world.Step(1.0f / 60.0f);
    play.world.Step(1.0f / 60.0f);
    std::ifstream in(folder.File("save.json"));
    // Passing false turns off exceptions, so an absent or broken file gives a discarded value,
    // which the next assertion reports as not being an object.
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(file.is_object());
    const int index = file["JewerlyBoxPositionIndex"].get<int>();
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 3);
    // The file and the progress in memory must agree, or the box would stand elsewhere after a
    // reload.
    EXPECT_EQ(index, SaveLoadSystem::Instance()->SavableData().JewerlyBoxPositionIndex);
}

}  // namespace
