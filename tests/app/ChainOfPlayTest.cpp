// The whole chain of play, from a new game to the framed photo, through the game's executable:
// one headless run per step (teleport, face, wait, press the interaction button), the save file
// read after each, and a restart after each that must show the step restored.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/flow/FlowTestWorld.h"
#include "tests/flow/LoopbackHttpServer.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFile.h"

using GrimhaldeTest::LoopbackHttpServer;
using GrimhaldeTest::TemporaryFolder;
using Json = nlohmann::json;

using GrimhaldeTest::Quote;
using GrimhaldeTest::ReadFile;

namespace {

/// Where a player stands to reach each puzzle-piece spawn point of the mansion (x, z), in the
/// order of the spawner's points.
const std::array<std::array<float, 2>, 13> PieceStands = {{
    {-2.9f, 1.0f},      // hall, side table
    {2.6f, 8.75f},      // hall floor
    {-11.05f, 11.05f},  // empty room, corner
    {-7.0f, 10.5f},     // empty room, crate
    {-9.0f, 10.15f},    // empty room floor
    {-9.2f, -1.0f},     // radio room, table
    {-6.8f, -0.95f},    // radio room, shelf
    {-9.0f, -0.95f},    // radio room floor
    {8.5f, -0.1f},      // dining room, table
    {9.0f, -1.05f},     // dining room floor
    {-11.15f, 5.0f},    // west corridor
    {11.15f, 5.0f},     // east corridor
    {-0.15f, 16.5f},    // north corridor
}};

/// Where a player stands to reach the jewellery box at each of its points in the cellar.
const std::array<std::array<float, 2>, 3> BoxStands = {{{0.3f, 6.0f}, {5.2f, 5.6f}, {3.4f, 1.6f}}};

const Json* FindObject(const Json& objects, const std::string& name, const Json** parent,
                       const Json* owner = nullptr) {
    for (const Json& object : objects) {
        if (object.value("name", "") == name) {
            if (parent != nullptr) {
                *parent = owner;
            }
            return &object;
        }
        if (object.contains("children")) {
            if (const Json* found = FindObject(object["children"], name, parent, &object)) {
                return found;
            }
        }
    }
    return nullptr;
}

class ChainOfPlay : public testing::Test {
protected:
    /// One headless run from the main menu into the saved scene; `steps` follow, then quit.
    /// Returns the save file as the run left it.
    Json Play(const std::string& name, const std::vector<std::string>& steps) {
        std::string script = "wait 1.5\nclick PlayButton\nwait 4.5\n";
        for (const std::string& step : steps) {
            script += step + "\n";
        }
        script += "quit\n";
        const std::string path = _folder.File(name + ".txt");
        std::ofstream(path) << script;
        const std::string command =
            Quote(GRIMHALDE_EXECUTABLE) + " --headless --fixed-dt 0.02 --no-pacing --data-dir " +
            Quote(_folder.File("data")) + " --script " + Quote(path) + " --set " +
            Quote("ConnectivityCheckConfig._address=" + LoopbackHttpServer::ClosedPortUrl()) +
            // The ghost keeps away: these runs are about the items.
            " --set GrimhaldeConfig._minAppearanceTime=600 --set "
            "GrimhaldeConfig._maxAppearanceTime=600";
        const GrimhaldeTest::GameOutput run = GrimhaldeTest::Shell(command);
        const std::string& output = run.output;
        EXPECT_EQ(run.status, 0) << name << "\n" << output;
        EXPECT_EQ(output.find("script line"), std::string::npos)
            << name << ": a script step failed\n"
            << output;
        return Json::parse(ReadFile(_folder.File("data/save.json")), nullptr, false);
    }
    std::string DumpStep(const std::string& tag) const {
        return "dump " + _folder.File(tag + ".json");
    }
    Json Dump(const std::string& tag) const {
        return Json::parse(ReadFile(_folder.File(tag + ".json")), nullptr, false);
    }
    /// Stand, look, wait out a detector interval, press; `tag`a is dumped before the press.
    std::vector<std::string> Press(const std::string& tag, const std::string& at,
                                   const std::string& look) const {
        return {"teleport " + at, "wait 0.1",          "face " + look,
                "wait 0.45",      DumpStep(tag + "a"), "click InteractionButton",
                "wait 0.1",       DumpStep(tag)};
    }
    std::vector<std::string> PickPiece(int number, int spawnIndex) const {
        const auto& stand = PieceStands.at(static_cast<size_t>(spawnIndex));
        return Press(fmt::format("piece{}", number), fmt::format("{} 1.0 {}", stand[0], stand[1]),
                     fmt::format("PuzzlePiece_{}", number));
    }
    static const Json& OpenScene(const Json& dump) { return dump["scenes"].back()["objects"]; }
    static std::string ParentOf(const Json& dump, const std::string& name) {
        const Json* parent = nullptr;
        const Json* object = FindObject(OpenScene(dump), name, &parent);
        return object == nullptr ? "<missing>" : parent == nullptr ? "" : (*parent)["name"];
    }
    static Json LocalRotation(const Json& dump, const std::string& name) {
        const Json* object = FindObject(OpenScene(dump), name, nullptr);
        return object != nullptr ? (*object)["transform"]["rotation"] : Json();
    }
    static void ExpectRotation(const Json& rotation, std::array<float, 4> expected,
                               const std::string& what) {
        ASSERT_TRUE(rotation.is_array()) << what;
        // q and -q are the same rotation.
        const float sign = rotation[3].get<float>() * expected[3] < 0.0f ? -1.0f : 1.0f;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(rotation[i].get<float>() * sign, expected[i], 0.01f)
                << what << " [" << i << "]";
        }
    }
    /// A restart that only looks around: the state a step left must be back.
    Json Restart(const std::string& tag) {
        Play(tag, {"wait 0.5", DumpStep(tag)});
        return Dump(tag);
    }

    TemporaryFolder _folder;
};

TEST_F(ChainOfPlay, FromANewGameToTheFramedPhotoEveryStepSavedAndRestored) {
    // A new game scatters the five pieces over distinct points; the player's progress save
    // brings the states and indices to the file.
    Json save = Play("new", {"wait 2.5"});
    ASSERT_TRUE(save.is_object());
    ASSERT_TRUE(save["HasProgress"].get<bool>());
    std::map<int, int> spawnIndex;
    std::set<int> distinct;
    for (int n = 4; n <= 8; ++n) {
        EXPECT_EQ(save[fmt::format("PuzzlePiece{}State", n)], "InMansion") << n;
        spawnIndex[n] = save[fmt::format("PuzzlePiece{}PosIndex", n)].get<int>();
        ASSERT_GE(spawnIndex[n], 0);
        ASSERT_LT(spawnIndex[n], static_cast<int>(PieceStands.size()));
        distinct.insert(spawnIndex[n]);
    }
    EXPECT_EQ(distinct.size(), 5u);
    Json dump = Restart("newRestart");
    const std::string points[] = {"HallSideTable",     "HallFloor",         "EmptyRoomCorner",
                                  "EmptyRoomCrate",    "EmptyRoomFloor",    "RadioRoomTable",
                                  "RadioRoomShelf",    "RadioRoomFloor",    "DiningRoomTable",
                                  "DiningRoomFloor",   "WestCorridorFloor", "EastCorridorFloor",
                                  "NorthCorridorFloor"};
    for (int n = 4; n <= 8; ++n) {
        EXPECT_EQ(ParentOf(dump, fmt::format("PuzzlePiece_{}", n)),
                  "PuzzlePieceSpawnPoint_" + points[spawnIndex[n]])
            << "piece " << n << " lies where it was scattered";
    }

    // Three pieces picked up: each is "InInventory" in the file, the inventory lists them.
    std::vector<std::string> steps;
    for (int n : {4, 5, 6}) {
        for (const std::string& step : PickPiece(n, spawnIndex[n])) {
            steps.push_back(step);
        }
    }
    save = Play("pieces", steps);
    for (int n : {4, 5, 6}) {
        EXPECT_EQ(Dump(fmt::format("piece{}a", n))["game"]["detected"],
                  fmt::format("PuzzlePiece_{}", n));
        EXPECT_EQ(save[fmt::format("PuzzlePiece{}State", n)], "InInventory") << n;
    }
    EXPECT_EQ(Dump("piece6")["game"]["inventory"],
              Json::array({"PuzzlePiece", "PuzzlePiece", "PuzzlePiece"}));
    dump = Restart("piecesRestart");
    EXPECT_EQ(dump["game"]["inventory"],
              Json::array({"PuzzlePiece", "PuzzlePiece", "PuzzlePiece"}));

    // The puzzle door takes all three with one press and stays shut.
    save = Play("door3", Press("door3", "0.2 1.0 17.1", "Slot_5"));
    EXPECT_EQ(Dump("door3a")["game"]["detected"], "PuzzleDoor");
    EXPECT_EQ(Dump("door3")["game"]["inventory"], Json::array());
    for (int n : {4, 5, 6}) {
        EXPECT_EQ(save[fmt::format("PuzzlePiece{}State", n)], "Inserted") << n;
    }
    EXPECT_FALSE(save["IsPuzzleDoorOpened"].get<bool>());
    dump = Restart("door3Restart");
    for (int n : {4, 5, 6}) {
        EXPECT_EQ(ParentOf(dump, fmt::format("PuzzlePiece_{}", n)), "PuzzleDoor") << n;
    }
    ExpectRotation(LocalRotation(dump, "PuzzleDoor"), {0, 0, 0, 1}, "the door still shut");

    // The last two open it; it stays open at the next start.
    steps.clear();
    for (int n : {7, 8}) {
        for (const std::string& step : PickPiece(n, spawnIndex[n])) {
            steps.push_back(step);
        }
    }
    for (const std::string& step : Press("door5", "0.2 1.0 17.1", "Slot_5")) {
        steps.push_back(step);
    }
    save = Play("door5", steps);
    for (int n = 4; n <= 8; ++n) {
        EXPECT_EQ(save[fmt::format("PuzzlePiece{}State", n)], "Inserted") << n;
    }
    EXPECT_TRUE(save["IsPuzzleDoorOpened"].get<bool>());
    dump = Restart("door5Restart");
    // 120 degrees about the door's vertical axis, into the study.
    ExpectRotation(LocalRotation(dump, "PuzzleDoor"), {0, -0.866f, 0, 0.5f}, "the door open");

    // The chest's top drawer holds the trapdoor key.
    save = Play("drawer", [&] {
        auto all = Press("drawer", "10.5 1.0 -0.3", "Drawer_0");
        for (const std::string& step :
             {std::string("wait 0.7"), std::string("face TrapdoorKey"), std::string("wait 0.45"),
              DumpStep("keya"), std::string("click InteractionButton"), std::string("wait 0.1"),
              DumpStep("key")}) {
            all.push_back(step);
        }
        return all;
    }());
    EXPECT_EQ(Dump("drawera")["game"]["detected"], "Drawer");
    EXPECT_EQ(Dump("keya")["game"]["detected"], "TrapdoorKey");
    EXPECT_EQ(Dump("key")["game"]["inventory"], Json::array({"TrapdoorKey"}));
    EXPECT_TRUE(save["IsTrapdoorKeyPickuped"].get<bool>());
    EXPECT_TRUE(save["HasTrapdoorKey"].get<bool>());
    dump = Restart("keyRestart");
    EXPECT_EQ(dump["game"]["inventory"], Json::array({"TrapdoorKey"}));
    EXPECT_EQ(ParentOf(dump, "TrapdoorKey"), "ItemsHolder");

    // The trapdoor's lock takes the key, pressed at the hatch's middle as a player aims; the
    // key's clip ends, the trapdoor opens.
    save = Play("trapdoor", [&] {
        auto all = Press("trapdoor", "7.5 1.0 21.85", "7.5 0.1 20.8");
        all.push_back("wait 4.5");
        all.push_back(DumpStep("trapdoorOpen"));
        return all;
    }());
    EXPECT_EQ(Dump("trapdoora")["game"]["detected"], "TrapdoorLock");
    EXPECT_EQ(Dump("trapdoor")["game"]["inventory"], Json::array());
    EXPECT_TRUE(Dump("trapdoorOpen")["save"]["IsCellarTrapdoorOpened"].get<bool>());
    EXPECT_FALSE(save["HasTrapdoorKey"].get<bool>());
    EXPECT_TRUE(save["IsTrapdoorKeyUsed"].get<bool>());
    EXPECT_TRUE(save["IsCellarTrapdoorOpened"].get<bool>())
        << "reached the file with the quit save";
    dump = Restart("trapdoorRestart");
    // (-61.2, 0, 0): the open pose.
    ExpectRotation(LocalRotation(dump, "Trapdoor"), {-0.5090f, 0, 0, 0.8607f}, "trapdoor open");

    // Down through the open trapdoor.
    save = Play("down", [&] {
        auto all = Press("down", "7.5 1.0 21.15", "TrapdoorExit");
        all.push_back("wait 1");
        return all;
    }());
    EXPECT_EQ(Dump("downa")["game"]["detected"], "TrapdoorExit");
    EXPECT_EQ(save["CurrentPlayerScene"], "Cellar");
    const int box = save["JewerlyBoxPositionIndex"].get<int>();
    ASSERT_GE(box, 0);
    ASSERT_LT(box, 3);
    dump = Restart("cellarRestart");
    EXPECT_EQ(dump["activeScene"], "Cellar");

    // The jewellery box holds the ghost's room key; the monologue says so.
    const auto& stand = BoxStands.at(static_cast<size_t>(box));
    save = Play("roomKey", Press("roomKey", fmt::format("{} 1.0 {}", stand[0], stand[1]),
                                 "GrimhaldeRoom_Key"));
    EXPECT_EQ(Dump("roomKeya")["game"]["detected"], "GrimhaldeRoom_Key");
    EXPECT_EQ(Dump("roomKey")["game"]["inventory"], Json::array({"GrimhaldeRoom_Key"}));
    EXPECT_EQ(Dump("roomKey")["game"]["monologue"],
              "Her name is scratched into this key. Her room, upstairs.");
    EXPECT_TRUE(save["IsGrimhaldeRoomKeyPickuped"].get<bool>());
    EXPECT_TRUE(save["HasGrimhaldeRoomKey"].get<bool>());
    dump = Restart("roomKeyRestart");
    EXPECT_EQ(dump["game"]["inventory"], Json::array({"GrimhaldeRoom_Key"}));

    // The cellar door leads back up, the key still carried.
    save = Play("up", [&] {
        auto all = Press("up", "-3.3 1.6 0.9", "-2.9 1.6 0.17");
        all.push_back("wait 2");
        all.push_back(DumpStep("mansion"));
        return all;
    }());
    EXPECT_EQ(Dump("upa")["game"]["detected"], "CellarDoor");
    EXPECT_EQ(Dump("mansion")["activeScene"], "Mansion");
    EXPECT_EQ(Dump("mansion")["game"]["inventory"], Json::array({"GrimhaldeRoom_Key"}));
    const Json cameUp = Dump("mansion")["game"]["player"]["position"];
    EXPECT_NEAR(cameUp[0].get<float>(), 5.2f, 0.3f)
        << "at the mansion's point 1, south of the trapdoor, facing the room and the study";
    EXPECT_NEAR(cameUp[2].get<float>(), 19.0f, 0.3f);
    EXPECT_NEAR(Dump("mansion")["game"]["player"]["yaw"].get<float>(), 0.0f, 1.0f);
    EXPECT_EQ(save["CurrentPlayerScene"], "Mansion");

    // The key opens the ghost's room door, which then stands open for good.
    save = Play("roomDoor", Press("roomDoor", "9.0 1.0 5.2", "9.0 1.2 6.0"));
    EXPECT_EQ(Dump("roomDoora")["game"]["detected"], "GrimhaldeRoom_Door");
    EXPECT_EQ(Dump("roomDoor")["game"]["inventory"], Json::array());
    EXPECT_TRUE(save["IsGrimhaldeRoomDoorOpened"].get<bool>());
    EXPECT_FALSE(save["HasGrimhaldeRoomKey"].get<bool>());
    dump = Restart("roomDoorRestart");
    // (-90, 0, -90) in the door model's frame.
    ExpectRotation(LocalRotation(dump, "GrimhaldeRoom_Door"), {-0.5f, -0.5f, -0.5f, 0.5f},
                   "the ghost's room door open");
    const Json* roomDoor = FindObject(OpenScene(dump), "GrimhaldeRoom_Door", nullptr);
    ASSERT_NE(roomDoor, nullptr);
    for (const Json& component : (*roomDoor)["components"]) {
        EXPECT_NE(component["type"], "Door") << "no longer a door";
    }

    // The framed photo ends the game.
    Play("photo", [&] {
        auto all = Press("photo", "10.75 1.0 8.3", "FramedPhoto");
        all.push_back("wait 1.7");
        all.push_back(DumpStep("photoLine"));
        return all;
    }());
    EXPECT_EQ(Dump("photoa")["game"]["detected"], "FramedPhoto");
    EXPECT_FALSE(Dump("photo")["game"]["hud"]["pauseButton"].get<bool>());
    EXPECT_EQ(Dump("photoLine")["game"]["monologue"],
              "It's her. Grimhalde. She never left this house.");
}

}  // namespace
