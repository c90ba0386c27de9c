// A player can tell the mansion's rooms apart and sees which doors lead nowhere: every room and
// corridor has walls of its own look, and a door that never opens is boarded up and has no
// handle, while every door that opens shows its handle.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAsset.h"
#include "game/ads/VendraAdsSDKData.h"
#include "game/flow/ScenesSwitcher.h"
#include "game/interaction/Door.h"
#include "game/interaction/LockingMechanism.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/game/PlayWorld.h"

using namespace ProjectGrimhalde;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class WayFinding : public testing::Test {
protected:
    void SetUp() override {
        GrimhaldeTest::ResetRun(folder.Path());
        VendraAdsSDKData::SetInitializationStatus(InitializationStatusType::Failed);
        play = std::make_unique<GrimhaldeTest::PlayWorld>();
        play->Load(0);
        for (int i = 0; i < 12; ++i) {
            play->world.Step(kFrame);
        }
        ScenesSwitcher::Instance()->LoadScene(GameScene::Mansion);
        for (int i = 0; i < 6; ++i) {
            play->world.Step(kFrame);
        }
        ASSERT_EQ(ScenesSwitcher::Instance()->ActiveScene(), GameScene::Mansion);
    }

    GrimhaldeTest::TemporaryFolder folder;
    std::unique_ptr<GrimhaldeTest::PlayWorld> play;
};

/// The room a wall belongs to: its name up to the first '_' ("WestCorridor_South_0").
std::string RoomOf(const std::string& wall) {
    return wall.substr(0, wall.find('_'));
}

TEST_F(WayFinding, EveryRoomAndCorridorHasWallsOfItsOwnLook) {
    // The look of each room's walls: its picture and its color.
    std::map<std::string, std::set<std::pair<const void*, std::string>>> looks;
    for (Engine::GameObject* object : play->world.AllObjects()) {
        if (!object->CompareTag("Wall")) {
            continue;
        }
        const auto* renderer = object->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << object->Name();
        const Engine::Color& c = renderer->Color();
        looks[RoomOf(object->Name())].insert(
            {renderer->Texture().get(), std::to_string(c.r) + " " + std::to_string(c.g) + " " +
                                            std::to_string(c.b)});
    }
    const std::set<std::string> rooms = {"Hall",       "WestCorridor", "EastCorridor",
                                         "NorthCorridor", "EmptyRoom", "RadioRoom",
                                         "GhostRoom",  "DiningRoom",   "Study",
                                         "TrapdoorRoom"};
    std::map<std::pair<const void*, std::string>, std::string> owner;
    for (const std::string& room : rooms) {
        ASSERT_TRUE(looks.count(room)) << "no walls named for " << room;
        EXPECT_EQ(looks[room].size(), 1u) << room << "'s walls look alike";
        const auto& look = *looks[room].begin();
        const auto [at, fresh] = owner.emplace(look, room);
        EXPECT_TRUE(fresh) << room << " has the walls of " << at->second;
    }
    for (const auto& [room, look] : looks) {
        EXPECT_TRUE(rooms.count(room)) << "a wall of no room: " << room;
    }
}

TEST_F(WayFinding, DoorsThatNeverOpenAreBoardedWithoutHandlesAndTheOthersShowTheirHandles) {
    // Locked for good: no key in the house opens these (her room's key opens her door).
    const std::set<std::string> neverOpen = {"FrontDoor", "WestCorridor_Door",
                                             "EastCorridor_Door"};
    std::vector<glm::vec3> boards;
    for (Engine::GameObject* object : play->world.AllObjects()) {
        if (object->Name().size() > 7 &&
            object->Name().compare(object->Name().size() - 7, 7, "_Boards") == 0) {
            boards.push_back(object->GetTransform().Position());
        }
    }
    int doors = 0;
    for (Door* door : play->world.FindAllComponents<Door>()) {
        if (&door->GetType() != &Door::StaticType()) {
            continue;  // the puzzle door and the trapdoor open their own ways
        }
        ++doors;
        const Engine::GameObject& object = door->GetGameObject();
        const std::string& name = object.Name();
        const bool never = neverOpen.count(name) > 0;
        if (never) {
            ASSERT_NE(door->GetLockingMechanism(), nullptr) << name;
            EXPECT_TRUE(door->GetLockingMechanism()->IsLocked()) << name;
        }
        int handles = 0;
        for (Engine::GameObject* other : play->world.AllObjects()) {
            if (other->Name().rfind("Knob", 0) == 0 && other->ActiveInHierarchy() &&
                other->GetTransform().IsChildOf(object.GetTransform())) {
                ++handles;
            }
        }
        const glm::vec3 frame = object.GetTransform().Parent()->Position();
        bool boarded = false;
        for (const glm::vec3& at : boards) {
            boarded = boarded || glm::distance(at, frame) < 0.05f;
        }
        EXPECT_EQ(handles, never ? 0 : 2) << name << "'s handles";
        EXPECT_EQ(boarded, never) << name << (never ? " is not boarded" : " is boarded");
    }
    EXPECT_EQ(doors, 7);
}

}  // namespace
