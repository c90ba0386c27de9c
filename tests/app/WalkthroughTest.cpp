// The walkthrough script (tests/app/walkthrough/NewGameToTheEnd.txt) played through the game's
// executable with the ghost at her authored timings: a new game from the main menu to the
// final screen and back to a menu that says "Start". After every step the save file on disk
// must hold exactly what that step writes, and nothing else must have changed in it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "tests/app/WalkthroughRun.h"

using GrimhaldeTest::FindDumped;
using GrimhaldeTest::GameFolder;
using GrimhaldeTest::Json;
using GrimhaldeTest::WalkthroughScript;

namespace {

const Json kDefaultRecord = Json::parse(
    R"({"HasProgress":false,"ControlsTutrialCompleted":false,"ViewingSensivitySliderValue":400.0,"CurrentPlayerScene":"Mansion","IsCellarVisited":false,"IsCellarTrapdoorOpened":false,"IsPuzzleDoorOpened":false,"IsRadioInteractionCompleted":false,"IsTrapdoorKeyPickuped":false,"IsTrapdoorKeyUsed":false,"HasTrapdoorKey":false,"HasGrimhaldeRoomKey":false,"IsGrimhaldeRoomKeyPickuped":false,"IsGrimhaldeRoomKeyUsed":false,"IsGrimhaldeRoomDoorOpened":false,"IsBearAppearedOnFloor":false,"IsBearAppearedOnRadio":false,"IsBearAppearedOnBed":false,"IsBearAppearedInCellar":false,"PuzzlePiece4State":"","PuzzlePiece5State":"","PuzzlePiece6State":"","PuzzlePiece7State":"","PuzzlePiece8State":"","JewerlyBoxPositionIndex":99,"PuzzlePiece4PosIndex":99,"PuzzlePiece5PosIndex":99,"PuzzlePiece6PosIndex":99,"PuzzlePiece7PosIndex":99,"PuzzlePiece8PosIndex":99})");

/// One step of the walkthrough: the dump that ends it and what it must leave.
struct Step {
    std::string dump;
    std::string scene;
    std::set<int> searched;  // puzzle-piece spawn points searched: what lay there is picked up
    Json writes;             // fields the step writes to the save file, with their values
    Json memoryOnly;         // fields changed in memory that the file does not have yet
    std::function<void(const Json& game)> check = [](const Json&) {};
};

Json Inventory(int pieces, std::vector<std::string> keys = {}) {
    Json names = Json::array();
    for (int i = 0; i < pieces; ++i) {
        names.push_back("PuzzlePiece");
    }
    for (const std::string& key : keys) {
        names.push_back(key);
    }
    return names;
}

const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        {"01-menu",
         "MainMenu",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) { EXPECT_EQ(game["playCaption"], "Start"); }},
        {"02-mansion",
         "Mansion",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             EXPECT_TRUE(game["hud"]["tutorial"].get<bool>()) << "a first run shows the hints";
             EXPECT_FALSE(game["flashlight"]["on"].get<bool>());
             EXPECT_EQ(game["radio"]["playbacks"], 1) << "the radio plays as the scene starts";
         }},
        {"03-tutorial",
         "Mansion",
         {},
         {{"ControlsTutrialCompleted", true}},
         Json::object(),
         [](const Json& game) { EXPECT_FALSE(game["hud"]["tutorial"].get<bool>()); }},
        {"04-progress",
         "Mansion",
         {},
         {{"HasProgress", true}},
         Json::object(),
         [](const Json& game) { EXPECT_TRUE(game["flashlight"]["on"].get<bool>()); }},
        {"05-empty-room-door",
         "Mansion",
         {0, 1, 10},
         {{"IsBearAppearedOnFloor", true}},
         Json::object(),
         [](const Json& game) { EXPECT_TRUE(game["bear"]["shown"].get<bool>()); }},
        {"06-empty-room",
         "Mansion",
         {2, 3, 4},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             EXPECT_FALSE(game["bear"]["shown"].get<bool>()) << "it vanished as he came near";
         }},
        {"07-radio-off",
         "Mansion",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             EXPECT_FALSE(game["radio"]["enabled"].get<bool>());
             EXPECT_EQ(game["radio"]["volume"], 0.0);
         }},
        {"08-radio-second",
         "Mansion",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             EXPECT_TRUE(game["radio"]["enabled"].get<bool>());
             EXPECT_EQ(game["radio"]["playbacks"], 2);
             EXPECT_FALSE(game["bear"]["shown"].get<bool>());
         }},
        {"09-radio-laughs",
         "Mansion",
         {},
         {{"IsRadioInteractionCompleted", true}, {"IsBearAppearedOnRadio", true}},
         Json::object(),
         [](const Json& game) {
             EXPECT_EQ(game["radio"]["playbacks"], 3);
             EXPECT_TRUE(game["bear"]["shown"].get<bool>()) << "the bear sits by the radio";
         }},
        {"10-radio-room", "Mansion", {5, 6, 7}, Json::object(), Json::object()},
        {"11-drawer", "Mansion", {11, 8, 9}, Json::object(), Json::object()},
        {"12-trapdoor-key",
         "Mansion",
         {},
         {{"IsTrapdoorKeyPickuped", true}, {"HasTrapdoorKey", true}},
         Json::object(),
         [](const Json& game) { EXPECT_EQ(game["inventory"].back(), "TrapdoorKey"); }},
        {"13-five-pieces",
         "Mansion",
         {12},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             // In the order picked up: the last piece may come after the key.
             std::multiset<std::string> carried(game["inventory"].begin(), game["inventory"].end());
             EXPECT_EQ(carried.count("PuzzlePiece"), 5u);
             EXPECT_EQ(carried.count("TrapdoorKey"), 1u);
             EXPECT_EQ(carried.size(), 6u);
         }},
        {"14-puzzle-door",
         "Mansion",
         {},
         {{"IsPuzzleDoorOpened", true},
          {"PuzzlePiece4State", "Inserted"},
          {"PuzzlePiece5State", "Inserted"},
          {"PuzzlePiece6State", "Inserted"},
          {"PuzzlePiece7State", "Inserted"},
          {"PuzzlePiece8State", "Inserted"}},
         Json::object(),
         [](const Json& game) { EXPECT_EQ(game["inventory"], Inventory(0, {"TrapdoorKey"})); }},
        {"15-trapdoor-open",
         "Mansion",
         {},
         {{"IsTrapdoorKeyUsed", true}, {"HasTrapdoorKey", false}},
         {{"IsCellarTrapdoorOpened", true}},
         [](const Json& game) { EXPECT_EQ(game["inventory"], Inventory(0)); }},
        {"16-cellar",
         "Cellar",
         {},
         {{"CurrentPlayerScene", "Cellar"},
          {"IsCellarVisited", true},
          {"IsCellarTrapdoorOpened", true},
          {"IsBearAppearedInCellar", true},
          {"JewerlyBoxPositionIndex", "a place"}},
         Json::object()},
        {"17-room-key",
         "Cellar",
         {},
         {{"HasGrimhaldeRoomKey", true}, {"IsGrimhaldeRoomKeyPickuped", true}},
         Json::object(),
         [](const Json& game) {
             EXPECT_EQ(game["inventory"], Inventory(0, {"GrimhaldeRoom_Key"}));
             EXPECT_FALSE(game["bear"]["shown"].get<bool>());
         }},
        {"18-mansion-again",
         "Mansion",
         {},
         {{"CurrentPlayerScene", "Mansion"}},
         Json::object(),
         [](const Json& game) {
             // Back by the trapdoor: the second of the mansion's points.
             EXPECT_NEAR(game["player"]["position"][0].get<double>(), 7.5, 0.05);
             EXPECT_NEAR(game["player"]["position"][2].get<double>(), 22.2, 0.05);
             EXPECT_EQ(game["radio"]["playbacks"], 0) << "a radio that laughed stays silent";
             EXPECT_FALSE(game["bear"]["shown"].get<bool>()) << "no scare is repeated";
         }},
        {"19-room-open",
         "Mansion",
         {},
         {{"HasGrimhaldeRoomKey", false},
          {"IsGrimhaldeRoomDoorOpened", true},
          {"IsBearAppearedOnBed", true}},
         Json::object(),
         [](const Json& game) {
             EXPECT_EQ(game["inventory"], Inventory(0));
             EXPECT_TRUE(game["bear"]["shown"].get<bool>()) << "the bear is on her bed";
         }},
        {"20-photo",
         "Mansion",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) {
             EXPECT_EQ(game["monologue"], "It's her. Grimhalde. She never left this house.");
             EXPECT_FALSE(game["player"]["canMove"].get<bool>());
             EXPECT_EQ(game["ghost"]["state"], "Absent");
         }},
        {"21-final", "Final", {}, Json::object(), Json::object()},
        {"22-menu",
         "MainMenu",
         {},
         Json::object(),
         Json::object(),
         [](const Json& game) { EXPECT_EQ(game["playCaption"], "Start"); }},
    };
    return steps;
}

std::vector<std::string> Keys(const Json& record) {
    std::vector<std::string> keys;
    for (const auto& item : record.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

/// Which piece lay at each spawn point, read from the first save file.
std::map<int, int> PiecesBySpawnPoint(const Json& file) {
    std::map<int, int> pieces;
    for (int n = 4; n <= 8; ++n) {
        pieces[file[fmt::format("PuzzlePiece{}PosIndex", n)].get<int>()] = n;
    }
    return pieces;
}

/// Checks every step's dump of one walkthrough played in `run`.
void CheckWalkthrough(const GameFolder& run) {
    Json before;  // what the file held before the step (the memory, before there was a file)
    std::map<int, int> pieces;
    for (const Step& step : Steps()) {
        SCOPED_TRACE(step.dump);
        ASSERT_TRUE(run.HasDump(step.dump)) << run.Output();
        const Json dump = run.Dump(step.dump);
        ASSERT_EQ(dump["activeScene"], step.scene);
        const Json& file = dump["game"]["saveFile"];
        const Json& memory = dump["save"];
        step.check(dump["game"]);
        if (step.dump == "02-mansion") {
            EXPECT_TRUE(file.is_null()) << "nothing is saved before the first change";
            pieces = PiecesBySpawnPoint(memory);
            EXPECT_EQ(pieces.size(), 5u) << "five distinct spawn points";
        }
        if (file.is_null()) {
            EXPECT_TRUE(step.writes.empty());
            before = memory;
            continue;
        }
        ASSERT_TRUE(file.is_object()) << file;
        EXPECT_EQ(Keys(file), Keys(kDefaultRecord)) << "a whole record, in its order";
        Json expected = before;
        for (const auto& [field, value] : step.writes.items()) {
            expected[field] = value;
        }
        for (int point : step.searched) {
            if (pieces.count(point) != 0) {
                expected[fmt::format("PuzzlePiece{}State", pieces[point])] = "InInventory";
            }
        }
        if (step.writes.contains("JewerlyBoxPositionIndex")) {
            const int place = file["JewerlyBoxPositionIndex"].get<int>();
            EXPECT_TRUE(place >= 0 && place <= 2) << place;
            expected["JewerlyBoxPositionIndex"] = place;
        }
        EXPECT_EQ(file, expected) << "the step wrote exactly its fields";
        Json inMemory = file;
        for (const auto& [field, value] : step.memoryOnly.items()) {
            EXPECT_NE(file[field], value) << field << " is not saved at this moment";
            inMemory[field] = value;
        }
        EXPECT_EQ(memory, inMemory);
        before = file;
    }
    // The end: the final screen's button deleted the progress.
    const Json menu = run.Dump("22-menu");
    EXPECT_TRUE(menu["game"]["saveFile"].is_null());
    EXPECT_EQ(menu["save"], kDefaultRecord);
}

TEST(Walkthrough, ANewGamePlayedToTheFinalScreenSavesExactlyWhatEachStepWrites) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughScript()), 0) << run.Output();
    EXPECT_EQ(run.Output().find("script line"), std::string::npos) << run.Output();
    CheckWalkthrough(run);
    EXPECT_EQ(GrimhaldeTest::ReadJson(run.SaveFile()), kDefaultRecord)
        << "the quit in the menu saved the fresh record";
}

}  // namespace
