// What the use button can reach in the real mansion, aimed the way a player aims: from where he
// stands, at a natural downward look, at the part of a thing he sees. The view ray is the
// player's own (its length and origin as authored), asked once per look; an object counts as
// found when it carries an interactable itself, as the interaction button decides.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/contracts/IInteractable.h"
#include "game/flow/SaveLoadSystem.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/interaction/Drawer.h"
#include "game/interaction/PuzzlePiece.h"
#include "game/interaction/Raycaster.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;
using GrimhaldeTest::PlayWorld;

namespace {

constexpr float Frame = 0.02f;
/// The player's root once the controller has settled on the floor.
constexpr float StandingHeight = 0.952f;

class UseReach : public testing::Test {
protected:
    /// From the start-up scene into the mansion, `progress` changed before it loads.
    void Enter(const std::function<void(SavableData&)>& progress) {
        GrimhaldeTest::ResetRun(_folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        _play.Load(0);
        for (int frame = 0;
             frame < 60 && ScenesSwitcher::Instance()->ActiveScene() != GameScene::MainMenu;
             ++frame) {
            _play.world.Step(Frame);
        }
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::MainMenu);
        progress(SaveLoadSystem::Instance()->SavableData());
        ScenesSwitcher::Instance()->LoadScene(GameScene::Mansion);
        _play.world.Step(Frame);
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::Mansion);
        _player = &Object("Player").GetTransform();
        _ray = Object("InteractionRay").GetComponent<Raycaster>();
        ASSERT_NE(_ray, nullptr);
        _camera = _ray->GetTransform().Parent();
        ASSERT_NE(_camera, nullptr);
    }

    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* object = _play.world.FindObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    /// Stands at (x, z), lets one physics step follow the player there.
    void Stand(float x, float z) {
        _player->SetPosition({x, StandingHeight, z});
        _play.world.Step(Frame);
        _player->SetPosition({x, StandingHeight, z});
    }

    /// Turns to `yaw` (degrees, 0 looks along +Z) and tilts the view `pitch` degrees down, then
    /// asks the view ray: the name of the interactable it finds, "" for anything else or nothing.
    std::string Look(float yaw, float pitch) {
        _player->SetEulerAngles({0.0f, yaw, 0.0f});
        _camera->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
        std::string found;
        _ray->TryGetObject([&found](Engine::GameObject& hit) {
            if (hit.GetComponent<IInteractable>() != nullptr) {
                found = hit.Name();
            }
        });
        return found;
    }

    /// Looks at a point, as the executable's `face` does.
    std::string LookAt(glm::vec3 point) {
        const glm::vec3 eye = _camera->Position();
        const glm::vec3 to = point - eye;
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        return Look(glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(-to.y, flat)));
    }

    static float YawTowards(glm::vec2 from, glm::vec2 to) {
        return glm::degrees(std::atan2(to.x - from.x, to.y - from.y));
    }

    /// The whole degrees from `low` to `high` at which `Look` finds `name`.
    std::vector<int> PitchesFinding(const std::string& name, float yaw, int low, int high) {
        std::vector<int> pitches;
        for (int pitch = low; pitch <= high; ++pitch) {
            if (Look(yaw, static_cast<float>(pitch)) == name) {
                pitches.push_back(pitch);
            }
        }
        return pitches;
    }

    static int LongestRun(const std::vector<int>& pitches) {
        int longest = 0;
        int run = 0;
        for (size_t i = 0; i < pitches.size(); ++i) {
            run = i > 0 && pitches[i] == pitches[i - 1] + 1 ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        return longest;
    }

    /// Nothing solid where the player's body would be at (x, z).
    static bool RoomToStand(float x, float z) {
        for (float height : {0.35f, StandingHeight, 1.55f}) {
            for (const Engine::Collider* collider :
                 Engine::Physics::OverlapSphere({x, height, z}, 0.3f)) {
                if (!collider->IsTrigger() && collider->GetGameObject().Name() != "Player") {
                    return false;
                }
            }
        }
        return true;
    }

    GrimhaldeTest::TemporaryFolder _folder;
    PlayWorld _play;
    Engine::Transform* _player = nullptr;
    Engine::Transform* _camera = nullptr;
    Raycaster* _ray = nullptr;
};

TEST_F(UseReach, EveryPieceSpawnPlaceIsFoundFromAMetreOrMoreAtALookOfAtMost55Degrees) {
    Enter([](SavableData&) {});
    if (HasFatalFailure()) {
        return;
    }
    // One piece visits every spawn place; the others are out of the way.
    PuzzlePiece* piece = Object("PuzzlePiece_4").GetComponent<PuzzlePiece>();
    for (int n = 5; n <= 8; ++n) {
        Object(fmt::format("PuzzlePiece_{}", n)).GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
    }
    Engine::Transform& points = Object("PuzzlePieceSpawnPoints").GetTransform();
    ASSERT_GE(points.ChildCount(), 13u);
    for (size_t i = 0; i < points.ChildCount(); ++i) {
        Engine::Transform& point = points.GetChild(i);
        piece->GetTransform().SetParent(nullptr);
        piece->GetTransform().SetPosition(point.Position());
        piece->GetTransform().SetLocalRotation(point.Rotation());
        _play.world.Step(Frame);
        const glm::vec2 at{point.Position().x, point.Position().z};
        for (float distance : {1.0f, 1.2f}) {
            // The best of eight ways to walk up to it.
            int best = 0;
            for (int way = 0; way < 8; ++way) {
                const float angle = glm::radians(45.0f * static_cast<float>(way));
                const glm::vec2 stand = at + distance * glm::vec2(std::sin(angle), std::cos(angle));
                if (!RoomToStand(stand.x, stand.y)) {
                    continue;
                }
                Stand(stand.x, stand.y);
                best = std::max(best, LongestRun(PitchesFinding("PuzzlePiece_4",
                                                                YawTowards(stand, at), 20, 55)));
            }
            // Four degrees: the head's sway while standing still does not lose it.
            EXPECT_GE(best, 4) << point.GetGameObject().Name() << " from " << distance << " m";
        }
    }
}

TEST_F(UseReach, TheTopDrawerOpensFromItsFrontAndTheKeyInsideIsTakenOverItsWalls) {
    Enter([](SavableData&) {});
    if (HasFatalFailure()) {
        return;
    }
    Engine::GameObject& chest = Object("DiningRoom_Drawers");
    Engine::Transform* top = chest.GetTransform().Find("Drawer_0/Drawer");
    ASSERT_NE(top, nullptr);
    const glm::vec3 key = Object("TrapdoorKey").GetTransform().Position();
    // The chest stands against the east wall, its front to the west.
    const float front = chest.GetTransform().Position().x - 0.25f;
    const float z = chest.GetTransform().Position().z;

    // Shut: the drawers answer from their fronts, the key inside never.
    for (float distance : {0.5f, 0.7f, 0.9f}) {
        Stand(front - distance, z);
        EXPECT_GE(LongestRun(PitchesFinding("Drawer", 90.0f, 20, 80)), 14) << distance;
        EXPECT_TRUE(PitchesFinding("TrapdoorKey", 90.0f, 0, 80).empty()) << distance;
        Stand(front - distance, key.z);
        EXPECT_TRUE(PitchesFinding("TrapdoorKey", 90.0f, 0, 80).empty()) << distance;
    }
    Stand(front - 0.7f, z);
    EXPECT_EQ(LookAt(top->Position()), "Drawer") << "its handle";

    // Open: slid out towards the player; the key is taken where he sees it, over the front.
    top->GetGameObject().GetComponent<Drawer>()->Open();
    for (int frame = 0; frame < 40; ++frame) {
        _play.world.Step(Frame);
    }
    const float openFront = top->Position().x - 0.015f;
    ASSERT_LT(openFront, front - 0.25f) << "slid out";
    const glm::vec3 keyOpen = Object("TrapdoorKey").GetTransform().Position();
    struct Reach {
        float Distance;
        int Degrees;
    };
    for (const Reach reach : {Reach{0.5f, 10}, Reach{0.7f, 8}, Reach{0.9f, 6}}) {
        Stand(openFront - reach.Distance, keyOpen.z);
        EXPECT_GE(LongestRun(PitchesFinding("TrapdoorKey", 90.0f, 20, 80)), reach.Degrees)
            << reach.Distance << " m before the open drawer";
        EXPECT_GE(LongestRun(PitchesFinding("Drawer", 90.0f, 20, 80)), 6)
            << "and it can still be shut from " << reach.Distance << " m";
    }
    for (float distance : {0.4f, 0.6f}) {
        Stand(openFront - distance, keyOpen.z);
        EXPECT_EQ(LookAt(keyOpen), "TrapdoorKey") << "the key itself, from " << distance << " m";
    }
}

/// Where a player stands by the trapdoor, a step from the middle of its hatch (7.5, 20.8).
struct HatchStand {
    const char* Side;
    float X;
    float Z;
};

const HatchStand HatchStands[] = {{"north", 7.5f, 21.8f}, {"north-west", 6.8f, 21.5f},
                                  {"west", 6.5f, 20.8f},  {"south-west", 6.8f, 20.1f},
                                  {"south", 7.5f, 19.8f}, {"east", 8.5f, 20.8f}};

TEST_F(UseReach, TheLockedHatchTakesTheButtonAllOverFromEverySide) {
    Enter([](SavableData&) {});
    if (HasFatalFailure()) {
        return;
    }
    const glm::vec3 hatch = Object("Trapdoor").GetTransform().Find("Hatch")->Position();
    for (const HatchStand& stand : HatchStands) {
        Stand(stand.X, stand.Z);
        for (const glm::vec3 offset :
             {glm::vec3(0.0f), glm::vec3(0.3f, 0.0f, 0.0f), glm::vec3(-0.3f, 0.0f, 0.3f),
              glm::vec3(0.0f, 0.0f, -0.3f)}) {
            EXPECT_EQ(LookAt(hatch + offset + glm::vec3(0.0f, 0.03f, 0.0f)), "TrapdoorLock")
                << "from the " << stand.Side << " at the hatch's middle + (" << offset.x << ", "
                << offset.z << ")";
        }
    }
}

TEST_F(UseReach, TheOpenTrapdoorsHoleTakesTheButtonFromWhereThePlayerComesIn) {
    Enter([](SavableData& progress) {
        progress.HasProgress = true;
        progress.IsTrapdoorKeyPickuped = true;
        progress.IsTrapdoorKeyUsed = true;
        progress.IsCellarTrapdoorOpened = true;
    });
    if (HasFatalFailure()) {
        return;
    }
    const glm::vec3 hole = Object("TrapdoorExit").GetTransform().Position();
    for (const HatchStand& stand : HatchStands) {
        if (std::string(stand.Side).find("south") != std::string::npos) {
            continue;  // the lifted hatch stands between
        }
        Stand(stand.X, stand.Z);
        EXPECT_EQ(LookAt(hole + glm::vec3(0.0f, 0.0f, 0.2f)), "TrapdoorExit")
            << "from the " << stand.Side;
    }
}

TEST_F(UseReach, BackFromTheCellarThePlayerLooksIntoTheRoomWithTheStudysDoorwayInView) {
    Enter([](SavableData& progress) {
        progress.HasProgress = true;
        progress.IsCellarVisited = true;
        progress.IsCellarTrapdoorOpened = true;
    });
    if (HasFatalFailure()) {
        return;
    }
    _play.world.Step(Frame);
    const glm::vec3 eye = _camera->Position();
    const glm::vec3 ahead = _camera->Forward();
    Engine::RaycastHit hit;
    const bool blocked = Engine::Physics::Raycast(eye, ahead, 3.0f, hit);
    EXPECT_FALSE(blocked) << "3 m of room ahead, not "
                          << (blocked ? hit.GetGameObject()->Name() : std::string()) << " at "
                          << hit.Distance << " m";
    // The doorway between the study's east walls, well inside the picture's sides.
    const glm::vec3 wallSouth = Object("Study_East_0").GetTransform().Position();
    const glm::vec3 wallNorth = Object("Study_East_2").GetTransform().Position();
    const glm::vec3 doorway = 0.5f * (wallSouth + wallNorth);
    const glm::vec2 toDoorway = glm::normalize(glm::vec2(doorway.x - eye.x, doorway.z - eye.z));
    const glm::vec2 forward = glm::normalize(glm::vec2(ahead.x, ahead.z));
    const float angle = glm::degrees(std::acos(glm::dot(toDoorway, forward)));
    EXPECT_LT(angle, 40.0f) << "the study's doorway in view";
    EXPECT_FALSE(Engine::Physics::Raycast(
        eye, glm::normalize(glm::vec3(doorway.x, eye.y, doorway.z) - eye),
        glm::distance(glm::vec2(eye.x, eye.z), glm::vec2(doorway.x, doorway.z)), hit))
        << "and nothing between";
}

}  // namespace
