// The toy bear prefab and its scares: where it shows, when it vanishes, what the progress keeps.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "game/ghost/ToyBear.h"
#include "game/ghost/ToyBearCellarBehavior.h"
#include "game/ghost/ToyBearFirstFloorAppearingBehavior.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"
#include "tests/game/ScareWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::ScareWorld;

namespace {

/// The bear prefab with one of its scares on a child of its root, as the scenes place it.
class BearTest : public testing::Test {
protected:
    // Spawns the prefab, hangs the scare on a child of its root and hands it the body's renderer,
    // collider and sound. The same three are kept in the fixture, so the tests look at exactly
    // what the scare works on.
    template <class Scare>
    Scare& Build(glm::vec3 at, std::vector<Engine::Transform*> points = {}) {
        // Held until the function returns, so Setup has run before the batch closes.
        Engine::World::ConstructionBatch batch(_scares.play.world);
        Engine::GameObject& root = _scares.Spawn("prefabs/ToyBear.json", at);
        _bear = &root;
        Engine::GameObject& body = root.GetTransform().Find("Body")->GetGameObject();
        _renderer = body.GetComponent<Engine::MeshRenderer>();
        _collider = body.GetComponent<Engine::Collider>();
        _sound = body.GetComponent<Engine::AudioSource>();
        Engine::GameObject& child = _scares.play.world.CreateObject("Scare");
        child.GetTransform().SetParent(&root.GetTransform(), false);
        Scare& scare = child.AddComponent<Scare>();
        // The scare is given the watcher's transform to measure against, and Watch() moves that
        // same transform.
        scare.Setup(std::move(points), &_watcher->GetTransform(), _renderer, _collider, _sound);
        return scare;
    }

    /// Puts the one who watches the bear `distance` units from it along x, at its height.
    void Watch(float distance) {
        // The bear's position is read at the time of the call, so Build must come first, and the
        // watcher does not follow if the bear moves later.
        const glm::vec3 bear = _bear->GetTransform().Position();
        _watcher->GetTransform().SetPosition(bear + glm::vec3(distance, 0.0f, 0.0f));
    }

    // Shown and Hidden are not opposites: each needs the renderer and the collider to agree, so a
    // bear with just one of them switched off is neither.
    bool Shown() const { return _renderer->Enabled() && _collider->Enabled(); }
    bool Hidden() const { return !_renderer->Enabled() && !_collider->Enabled(); }

    // The initialiser of `_watcher` creates its object in this world, so `_scares` has to stay
    // declared above it.
    ScareWorld _scares;
    // The bear follows a plain transform, so distances are exact.
    Engine::GameObject* _watcher = [this] {
        Engine::GameObject& watcher = _scares.play.world.CreateObject("Watcher");
        // Far from where the tests place the bear, so no scare is triggered by closeness until a
        // test moves the watcher.
        watcher.GetTransform().SetPosition({50.0f, 1.0f, 50.0f});
        return &watcher;
    }();
    Engine::GameObject* _bear = nullptr;
    Engine::MeshRenderer* _renderer = nullptr;
    Engine::Collider* _collider = nullptr;
    Engine::AudioSource* _sound = nullptr;
};

// Checked straight after Build, before a frame is stepped.
TEST_F(BearTest, ThePrefabIsAToyBearWithOneBodyThatIsShownUntilASceneHidesIt) {
    Build<ToyBearCellarBehavior>({0.0f, 0.0f, 0.0f});
    EXPECT_NE(_bear->GetComponent<ToyBear>(), nullptr);
    ASSERT_NE(_renderer, nullptr);
    ASSERT_NE(_renderer->Mesh(), nullptr) << "the bear is modelled, not a box";
    EXPECT_GT(_renderer->Mesh()->Parts().size(), 10u);
    ASSERT_NE(_collider, nullptr);
    ASSERT_NE(_sound, nullptr);
    ASSERT_NE(_sound->Clip(), nullptr);
    EXPECT_EQ(_sound->Clip()->AssetPath(), "audio/bear_vanish.ogg");
    EXPECT_TRUE(Shown());
}

struct Approach {
    float distance;
    bool vanishes;
};

class BearApproach : public BearTest, public testing::WithParamInterface<Approach> {};

// The limit itself does not count as close: 1.69 makes the bear vanish, 1.7 does not. The bear
// stands at x = 0, so the distance added to it stays exactly 1.7f and rounding cannot tip the edge
// case.
TEST_P(BearApproach, AShownBearVanishesWithItsSoundOnlyWhenThePlayerIsCloserThan1_7) {
    Build<ToyBearCellarBehavior>({0.0f, 1.0f, 0.0f});
    // One frame passes with the watcher far off, which proves the bear was showing before the
    // approach.
    _scares.Step();
    ASSERT_TRUE(Shown());
    Watch(GetParam().distance);
    _scares.Step();
    EXPECT_EQ(Hidden(), GetParam().vanishes);
    EXPECT_EQ(_sound->IsPlaying(), GetParam().vanishes);
}

INSTANTIATE_TEST_SUITE_P(Distances, BearApproach,
                         testing::Values(Approach{1.69f, true}, Approach{1.7f, false},
                                         Approach{0.0f, true}, Approach{3.0f, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // distance is given in centimetres. Adding 0.5 before the cast rounds
                             // to the nearest, so a product a hair under 169 still gives At169cm.
                             return "At" +
                                    std::to_string(
                                        static_cast<int>(info.param.distance * 100.0f + 0.5f)) +
                                    "cm";
                         });

TEST_F(BearTest, TheCellarsFirstVisitCountsTheScareAtOnceAndKeepsTheBearInPlace) {
    Build<ToyBearCellarBehavior>({2.0f, 0.0f, 5.0f});
    _scares.Step();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(_sound->IsPlaying());
    ASSERT_NE(_scares.SaveFile(), nullptr);
    // The watcher has not come near, and a single frame was enough to put the flag in the file.
    EXPECT_EQ(_scares.SaveFile().at("IsBearAppearedInCellar"), true)
        << "leaving without a look still counts";
    _scares.Run(2.0f);
    EXPECT_TRUE(Shown());
}

TEST_F(BearTest, ALaterCellarVisitHidesTheBearWithOneSound) {
    // Set before Build, so the scare finds the earlier visit recorded when it starts.
    _scares.saves->SavableData().IsBearAppearedInCellar = true;
    Build<ToyBearCellarBehavior>({2.0f, 0.0f, 5.0f});
    _scares.Step();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(_sound->IsPlaying());
    EXPECT_EQ(_scares.SaveFile(), nullptr) << "nothing new to keep";
    // Walking right up to where it sat brings no second sound.
    _scares.Run(2.5f);
    // The first sound must be over here; otherwise the last check could not tell a second sound
    // from the tail of the first.
    ASSERT_FALSE(_sound->IsPlaying());
    Watch(0.5f);
    _scares.Step();
    EXPECT_FALSE(_sound->IsPlaying());
}

/// The mansion's bear with its three points and two real doors.
class FirstFloorBear : public BearTest {
protected:
    // This hides the base class's template of the same name, hence the qualified call below.
    void Build() {
        // The order matters, since At() and the scare take the points by index: 0 is the empty
        // room, 1 the radio, 2 the bed.
        for (const auto& [name, at, yaw] :
             {std::tuple{"EmptyRoomPoint", glm::vec3(-9.0f, 0.0f, 9.0f), 180.0f},
              std::tuple{"RadioPoint", glm::vec3(-10.0f, 0.78f, 0.0f), 180.0f},
              std::tuple{"BedPoint", glm::vec3(11.0f, 0.66f, 10.0f), -125.0f}}) {
            Engine::GameObject& point = _scares.play.world.CreateObject(name);
            point.GetTransform().SetPosition(at);
            point.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
            _points.push_back(&point.GetTransform());
        }
        _emptyRoomDoor = SpawnDoor("EmptyRoom_Door", {-9.5f, 0.0f, 6.0f});
        _grimhaldeRoomDoor = SpawnDoor("GrimhaldeRoom_Door", {8.5f, 0.0f, 6.0f});
        auto& scare =
            BearTest::Build<ToyBearFirstFloorAppearingBehavior>({0.0f, 0.0f, 0.0f}, _points);
        // The doors are handed over after the scare is built but before its first stepped frame.
        scare.SetDoors(_emptyRoomDoor, _grimhaldeRoomDoor);
        // Hidden at start, as the mansion authors it; the code never hides it there.
        _renderer->SetEnabled(false);
        _collider->SetEnabled(false);
        // The bed's point is turned to -125 degrees, so a bear that starts at 180 shows clearly
        // whether it was turned there.
        _bear->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        _scares.Step();
    }

    // The leaf is looked up inside its own frame, so two doors from one prefab cannot be mixed up,
    // and then takes the scene's door name. It is unlocked here so that a plain Open() is all a
    // test needs.
    Door* SpawnDoor(const std::string& name, glm::vec3 at) {
        Engine::GameObject& frame = _scares.Spawn("prefabs/Door.json", at);
        Engine::GameObject& leaf = frame.GetTransform().Find("Door")->GetGameObject();
        leaf.SetName(name);
        Door* door = leaf.GetComponent<Door>();
        door->GetLockingMechanism()->Unlock();
        return door;
    }

    glm::vec3 BearAt() const { return _bear->GetTransform().Position(); }
    // Compares position only; which way the bear faces is checked separately.
    bool At(size_t point) const {
        return glm::distance(BearAt(), _points[point]->Position()) < 1e-4f;
    }
    /// The player walks up to the bear (it vanishes) and away again.
    void WalkUpAndAway() {
        // The bear has to vanish before the watcher leaves, and the watcher has to leave or the
        // next appearance would vanish on the following frame. A failed ASSERT here ends only this
        // helper, not the test that called it.
        Watch(0.5f);
        _scares.Step();
        ASSERT_TRUE(Hidden());
        Watch(30.0f);
        _scares.Run(2.5f);  // the vanishing sound has ended
    }
    // False when there is no save file as well as when the flag is not true. A file without the
    // field makes at() throw, which fails the test.
    bool SavedFlag(const char* field) const {
        const nlohmann::json file = _scares.SaveFile();
        return file.is_object() && file.at(field) == true;
    }
    // With the old file gone, a flag found later can only come from a new save.
    void ForgetTheSaveFile() { std::filesystem::remove(_scares.folder.File("save.json")); }

    std::vector<Engine::Transform*> _points;
    Door* _emptyRoomDoor = nullptr;
    Door* _grimhaldeRoomDoor = nullptr;
};

TEST_F(FirstFloorBear, TheEmptyRoomsDoorShowsTheBearAndSavesEachTimeItOpensInOneVisit) {
    Build();
    EXPECT_TRUE(Hidden());
    _emptyRoomDoor->Open();
    // No frame is stepped after Open(), so the bear must appear within the call itself.
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(At(0));
    EXPECT_FLOAT_EQ(_bear->GetTransform().EulerAngles().y, 180.0f) << "turned only on the bed";
    EXPECT_FALSE(_sound->IsPlaying()) << "it turns up silently";
    EXPECT_TRUE(SavedFlag("IsBearAppearedOnFloor"));
    WalkUpAndAway();
    ForgetTheSaveFile();
    // The door is opened again without being closed in between, and that counts as another
    // opening.
    _emptyRoomDoor->Open();
    EXPECT_TRUE(Shown()) << "the second opening shows it again";
    EXPECT_TRUE(At(0));
    EXPECT_TRUE(SavedFlag("IsBearAppearedOnFloor")) << "and saves again";
}

TEST_F(FirstFloorBear, TheEmptyRoomsDoorShowsNothingOnALaterVisit) {
    _scares.saves->SavableData().IsBearAppearedOnFloor = true;
    Build();
    _emptyRoomDoor->Open();
    _scares.Step();
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(_sound->IsPlaying());
    EXPECT_EQ(_scares.SaveFile(), nullptr);
}

TEST_F(FirstFloorBear, TheGhostsRoomDoorPutsTheBearOnTheBedTurnedOnlyTheFirstTime) {
    Build();
    _grimhaldeRoomDoor->Open();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(At(2));
    // Both angles are read back from transforms, so it does not matter whether -125 comes back as
    // 235.
    EXPECT_NEAR(_bear->GetTransform().EulerAngles().y, _points[2]->EulerAngles().y, 1e-3f);
    EXPECT_TRUE(SavedFlag("IsBearAppearedOnBed"));
    WalkUpAndAway();
    _grimhaldeRoomDoor->Open();
    _scares.Step();
    EXPECT_TRUE(Hidden()) << "the bed scare comes once";
}

struct RadioLaugh {
    const char* name;
    bool alreadySeen;
    bool shows;
};

class BearByTheRadio : public FirstFloorBear, public testing::WithParamInterface<RadioLaugh> {};

TEST_P(BearByTheRadio, TheRadiosLaughShowsTheBearByItUnlessThatScareWasHad) {
    // This sets only the progress in memory. In the already-seen case no file is written, so
    // SavedFlag stays false although the flag itself is true.
    _scares.saves->SavableData().IsBearAppearedOnRadio = GetParam().alreadySeen;
    Build();
    _scares.dispatcher->Publish(GameEvent::FramedPhotoTaken);
    EXPECT_TRUE(Hidden()) << "other moments are no scare";
    _scares.dispatcher->Publish(GameEvent::RadioLaughted);
    EXPECT_EQ(Shown(), GetParam().shows);
    // When the scare is skipped the bear is still at the origin, where Build put it, and so not at
    // the radio.
    EXPECT_EQ(At(1), GetParam().shows);
    EXPECT_EQ(SavedFlag("IsBearAppearedOnRadio"), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Visits, BearByTheRadio,
                         testing::Values(RadioLaugh{"FirstLaugh", false, true},
                                         RadioLaugh{"AlreadySeen", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstFloorBear, AScareWhereThePlayerAlreadyStandsVanishesOnTheNextFrame) {
    Build();
    // One unit from the empty room's point is inside the 1.7 limit. The bear is still at the
    // origin, about 12 units away, so the next step changes nothing until the door brings it over.
    _watcher->GetTransform().SetPosition(_points[0]->Position() + glm::vec3(1.0f, 0.0f, 0.0f));
    _scares.Step();
    _emptyRoomDoor->Open();
    EXPECT_TRUE(Shown());
    _scares.Step();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(_sound->IsPlaying());
}

}  // namespace
