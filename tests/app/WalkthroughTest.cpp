// The walkthrough script (tests/app/walkthrough/NewGameToTheEnd.txt) played through the game's
// executable with the ghost at her authored timings: a new game from the main menu to the
// final screen and back to a menu that says "Start". After every step the save file on disk
// must hold exactly what that step writes, and nothing else must have changed in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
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

// Plays the script in separate game processes and judges them by the JSON they leave behind.
// Steps() is the table the tests share: a dump's name, its scene, and the save fields that step
// may change. One test folds those changes into a running record and compares it with the file
// after each step. Another quits after each Mansion or Cellar step, and the last kills the game at
// seeded moments; both then restart on the same folder through ExpectRestoredOnRestart. The fresh
// record below gives the expected field order and the state to which the walkthrough returns.
const Json kDefaultRecord = Json::parse(
    R"({"HasProgress":false,"ControlsTutrialCompleted":false,"ViewingSensivitySliderValue":400.0,"CurrentPlayerScene":"Mansion","IsCellarVisited":false,"IsCellarTrapdoorOpened":false,"IsPuzzleDoorOpened":false,"IsRadioInteractionCompleted":false,"IsTrapdoorKeyPickuped":false,"IsTrapdoorKeyUsed":false,"HasTrapdoorKey":false,"HasGrimhaldeRoomKey":false,"IsGrimhaldeRoomKeyPickuped":false,"IsGrimhaldeRoomKeyUsed":false,"IsGrimhaldeRoomDoorOpened":false,"IsBearAppearedOnFloor":false,"IsBearAppearedOnRadio":false,"IsBearAppearedOnBed":false,"IsBearAppearedInCellar":false,"PuzzlePiece4State":"","PuzzlePiece5State":"","PuzzlePiece6State":"","PuzzlePiece7State":"","PuzzlePiece8State":"","JewerlyBoxPositionIndex":99,"PuzzlePiece4PosIndex":99,"PuzzlePiece5PosIndex":99,"PuzzlePiece6PosIndex":99,"PuzzlePiece7PosIndex":99,"PuzzlePiece8PosIndex":99})");

/// One step of the walkthrough: the dump that ends it and what it must leave.
struct Step {
    // The name carries no ".json". It is both the dump's file name and the marker at which
    // WalkthroughScript cuts the script, so it must match the script's own dump line.
    std::string dump;
    std::string scene;
    std::set<int> searched;  // puzzle-piece spawn points searched: what lay there is picked up
    Json writes;             // fields the step writes to the save file, with their values
    Json memoryOnly;         // fields changed in memory that the file does not have yet
    // Does nothing by default, so an entry such as "10-radio-room" can leave it out.
    std::function<void(const Json& game)> check = [](const Json&) {};
};

// Builds the list the dump shows for that many pieces followed by the given keys. The pieces share
// one name, so only their number can be told. It starts as an array because Inventory(0) must
// equal an empty list, and a default Json would be null.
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

// The order is part of the data: a step's writes are laid over what the steps before it left. The
// table is built once and lives until the program ends, so pointers to its entries stay valid.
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
             // The count runs on through this visit to the mansion: 1 here, 2 at "08-radio-second"
             // and 3 at "09-radio-laughs".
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
             // Five pieces and one key make six, so the total proves that nothing else is carried.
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
             // Back by the trapdoor: the second of the mansion's points, looking north into
             // the room with the study's doorway ahead on the left.
             EXPECT_NEAR(game["player"]["position"][0].get<double>(), 5.2, 0.05);
             EXPECT_NEAR(game["player"]["position"][2].get<double>(), 19.0, 0.05);
             EXPECT_NEAR(game["player"]["yaw"].get<double>(), 0.0, 1.0);
             // The scene has been loaded afresh, so the count starts over; it stays at 0 because
             // IsRadioInteractionCompleted was saved at step 09.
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
             // The key picked up in the cellar is used on this door and leaves the inventory, in
             // step with HasGrimhaldeRoomKey going back to false.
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

// Json here keeps fields in the order they were written, so comparing two of these lists checks
// the order as well as the names.
std::vector<std::string> Keys(const Json& record) {
    std::vector<std::string> keys;
    for (const auto& item : record.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

/// Which piece lay at each spawn point, read from the first save file.
std::map<int, int> PiecesBySpawnPoint(const Json& file) {
    // Keyed by spawn point, so two pieces at one point fall into a single entry and the map comes
    // out smaller than five. With PuzzlePiece4PosIndex at 10, for example, pieces[10] is 4.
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
        // The step's own check sees only the game part of the dump; the save record is compared
        // below.
        step.check(dump["game"]);
        if (step.dump == "02-mansion") {
            EXPECT_TRUE(file.is_null()) << "nothing is saved before the first change";
            // There is no file yet, so the spawn points are taken from the record in memory. They
            // must be known before step 05, the first that searches.
            pieces = PiecesBySpawnPoint(memory);
            EXPECT_EQ(pieces.size(), 5u) << "five distinct spawn points";
        }
        // Without a file there is nothing to compare, so the step may not claim any writes. The
        // record in memory becomes the base, which lets step 03, the first with a file, be checked
        // against what step 02 held.
        if (file.is_null()) {
            EXPECT_TRUE(step.writes.empty());
            before = memory;
            continue;
        }
        ASSERT_TRUE(file.is_object()) << file;
        EXPECT_EQ(Keys(file), Keys(kDefaultRecord)) << "a whole record, in its order";
        Json expected = before;
        for (const auto& [field, value] : step.writes.items()) {
            // Assigning to a field that exists keeps its place, so the expected record stays in
            // the file's order.
            expected[field] = value;
        }
        for (int point : step.searched) {
            // A searched point may be empty and then changes nothing. The steps up to 13 cover
            // points 0 to 12 between them, so the five pieces are found wherever the game laid
            // them. With piece 4 at point 10, step 05 turns PuzzlePiece4State into "InInventory".
            if (pieces.count(point) != 0) {
                expected[fmt::format("PuzzlePiece{}State", pieces[point])] = "InInventory";
            }
        }
        if (step.writes.contains("JewerlyBoxPositionIndex")) {
            const int place = file["JewerlyBoxPositionIndex"].get<int>();
            EXPECT_TRUE(place >= 0 && place <= 2) << place;
            // The table cannot know which place the game chose, so its "a place" is only a mark.
            // The value is checked to be 0, 1 or 2 and then taken from the file.
            expected["JewerlyBoxPositionIndex"] = place;
        }
        EXPECT_EQ(file, expected) << "the step wrote exactly its fields";
        Json inMemory = file;
        for (const auto& [field, value] : step.memoryOnly.items()) {
            // Proves that the field really lags behind. At step 15 IsCellarTrapdoorOpened is true
            // in memory while the file still says false; step 16 then lists it among its writes.
            EXPECT_NE(file[field], value) << field << " is not saved at this moment";
            inMemory[field] = value;
        }
        EXPECT_EQ(memory, inMemory);
        // Carries the file forward, not the memory, so a field held only in memory has to be
        // listed by the later step that saves it.
        before = file;
    }
    // The end: the final screen's button deleted the progress.
    const Json menu = run.Dump("22-menu");
    // The loop passes over a step without a file, so the deletion has to be checked here.
    EXPECT_TRUE(menu["game"]["saveFile"].is_null());
    EXPECT_EQ(menu["save"], kDefaultRecord);
}

TEST(Walkthrough, ANewGamePlayedToTheFinalScreenSavesExactlyWhatEachStepWrites) {
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughScript()), 0) << run.Output();
    // Exit status 0 alone does not settle it: the output must also be free of this text.
    EXPECT_EQ(run.Output().find("script line"), std::string::npos) << run.Output();
    CheckWalkthrough(run);
    // At the last dump there was no file, yet one exists after the process has ended.
    EXPECT_EQ(GrimhaldeTest::ReadJson(run.SaveFile()), kDefaultRecord)
        << "the quit in the menu saved the fresh record";
}

// ---- Resuming: quit (or be killed) anywhere, start again, and find the step as it was.

const char* const kPieces[] = {"PuzzlePiece_4", "PuzzlePiece_5", "PuzzlePiece_6", "PuzzlePiece_7",
                               "PuzzlePiece_8"};
const char* const kKeys[] = {"TrapdoorKey", "GrimhaldeRoom_Key"};
// These are compared by position and rotation, so a door or trapdoor that comes back at another
// angle shows up, and so does the box in another place.
const char* const kPosedObjects[] = {"PuzzleDoor", "Trapdoor", "GrimhaldeRoom_Door", "JewerlyBox"};

std::string ParentName(const Json& dump, const std::string& name) {
    const Json* parent = nullptr;
    const Json* object = FindDumped(dump, name, &parent);
    return object == nullptr ? "<none>" : parent == nullptr ? "<root>" : (*parent)["name"];
}

void ExpectSameTransform(const Json& was, const Json& now, const std::string& name) {
    const Json* before = FindDumped(was, name);
    const Json* after = FindDumped(now, name);
    // Absent from both dumps is a match, as the mansion's doors are not expected in the cellar;
    // present in only one is a failure.
    ASSERT_EQ(before == nullptr, after == nullptr) << name;
    if (before == nullptr) {
        return;
    }
    for (const char* part : {"position", "rotation"}) {
        const Json& a = (*before)["transform"][part];
        const Json& b = (*after)["transform"][part];
        // q and -q are the same turn.
        const double sign =
            std::string(part) == "rotation" && a[3].get<double>() * b[3].get<double>() < 0 ? -1 : 1;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].get<double>(), sign * b[i].get<double>(), 2e-3)
                << name << " " << part << "[" << i << "]";
        }
    }
}

/// Whether a player could see the object: active, with a renderer on in it or under it.
bool Visible(const Json& object) {
    // An inactive object hides everything beneath it, so its children are not looked at.
    if (!object["active"].get<bool>()) {
        return false;
    }
    for (const Json& component : object["components"]) {
        if (component["type"] == "MeshRenderer" && component["enabled"].get<bool>()) {
            return true;
        }
    }
    // A renderer switched off on the object itself does not settle the matter; one further down
    // may still be on.
    for (const Json& child : object["children"]) {
        if (Visible(child)) {
            return true;
        }
    }
    return false;
}

std::multiset<std::string> Carried(const Json& game) {
    // Order is dropped but repeats are kept: a restart may list the items differently, yet five
    // pieces must still be five.
    return {game["inventory"].begin(), game["inventory"].end()};
}

/// Starts the game again in `run`'s data folder, plays on from the menu, and checks that the
/// scene shows what the save file held (and what `was`, the dump of that moment, showed).
void ExpectRestoredOnRestart(GameFolder& run, const std::string& tag, const Json* was) {
    const Json file = GrimhaldeTest::ReadJson(run.SaveFile());
    ASSERT_EQ(run.Play("wait 0.5\ndump " + tag + "-menu.json\nclick PlayButton\nwait 4.5\ndump " +
                       tag + ".json\nquit\n"),
              0)
        << run.Output();
    const Json menu = run.Dump(tag + "-menu");
    const Json now = run.Dump(tag);
    if (!file.is_object()) {
        EXPECT_EQ(menu["game"]["playCaption"], "Start");
        EXPECT_EQ(now["activeScene"], "Mansion");
        return;
    }
    EXPECT_EQ(menu["game"]["playCaption"], file["HasProgress"].get<bool>() ? "Continue" : "Start");
    ASSERT_EQ(now["activeScene"], file["CurrentPlayerScene"]);
    if (!file["HasProgress"].get<bool>()) {
        return;  // a run not yet under way begins afresh
    }
    // The cellar's first frame saves twice (the bear, the box's place); killed between the two,
    // the other one happens at this start.
    const bool cellar = now["activeScene"] == "Cellar";
    const bool bearToCome = cellar && !file["IsBearAppearedInCellar"].get<bool>();
    Json expected = file;
    if (cellar && file["JewerlyBoxPositionIndex"] == 99) {
        const int place = now["save"]["JewerlyBoxPositionIndex"].get<int>();
        EXPECT_TRUE(place >= 0 && place <= 2) << place;
        expected["JewerlyBoxPositionIndex"] = place;
    }
    if (bearToCome) {
        expected["IsBearAppearedInCellar"] = true;
    }
    // A key that went into the trapdoor's lock opens the hatch as the mansion starts, also when
    // the run ended before the key's clip did.
    const bool keySpent =
        file["IsTrapdoorKeyUsed"].get<bool>() ||
        (file["IsTrapdoorKeyPickuped"].get<bool>() && !file["HasTrapdoorKey"].get<bool>());
    if (!cellar && keySpent) {
        expected["IsCellarTrapdoorOpened"] = true;
    }
    // Her room's key picked up but not yet saved as carried is carried again.
    if (file["IsGrimhaldeRoomKeyPickuped"].get<bool>() &&
        !file["HasGrimhaldeRoomKey"].get<bool>() &&
        !file["IsGrimhaldeRoomDoorOpened"].get<bool>()) {
        expected["HasGrimhaldeRoomKey"] = true;
    }
    EXPECT_EQ(now["save"], expected) << "the record read back is the record saved";
    const Json& game = now["game"];
    EXPECT_EQ(game["bear"]["shown"].get<bool>(), bearToCome) << "no saved scare comes back";
    if (game["radio"].is_object()) {
        EXPECT_EQ(game["radio"]["playbacks"],
                  file["IsRadioInteractionCompleted"].get<bool>() ? 0 : 1);
    }
    if (was == nullptr) {
        return;
    }
    ASSERT_EQ((*was)["activeScene"], now["activeScene"]);
    EXPECT_EQ(Carried((*was)["game"]), Carried(game));
    for (const char* name : kPieces) {
        EXPECT_EQ(ParentName(*was, name), ParentName(now, name)) << name << " where it was";
    }
    // A used key is put away where it was found, a restored one in the player's holder:
    // either way out of sight. Only whether it can be seen must match.
    for (const char* name : kKeys) {
        const Json* before = FindDumped(*was, name);
        const Json* after = FindDumped(now, name);
        ASSERT_EQ(before == nullptr, after == nullptr) << name;
        if (before != nullptr) {
            EXPECT_EQ(Visible(*before), Visible(*after)) << name;
        }
    }
    for (const char* name : kPosedObjects) {
        ExpectSameTransform(*was, now, name);
    }
}

/// The steps a player can quit after: those that end in the mansion or the cellar.
std::vector<std::string> QuitSteps() {
    std::vector<std::string> dumps;
    for (const Step& step : Steps()) {
        if (step.scene == "Mansion" || step.scene == "Cellar") {
            dumps.push_back(step.dump);
        }
    }
    return dumps;
}

class WalkthroughQuit : public testing::TestWithParam<std::string> {};

TEST_P(WalkthroughQuit, TheNextStartRestoresExactlyThatStep) {
    const std::string& dump = GetParam();
    GameFolder run;
    ASSERT_EQ(run.Play(WalkthroughScript(dump)), 0) << run.Output();
    const Json was = run.Dump(dump);
    EXPECT_EQ(GrimhaldeTest::ReadJson(run.SaveFile()), was["save"])
        << "quitting saved the record as it was";
    ExpectRestoredOnRestart(run, "restart", &was);
}

INSTANTIATE_TEST_SUITE_P(AfterEachStep, WalkthroughQuit, testing::ValuesIn(QuitSteps()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = "Step" + info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

/// The fields a walkthrough only ever moves forward, and how far each has come.
int Progress(const Json& record, const std::string& field) {
    const Json& value = record[field];
    if (value.is_boolean()) {
        // Flags count 0 or 1 and a piece's state 0 to 3, an empty state being 0. Only two values
        // of the same field are ever compared, so the two scales need not agree.
        return value.get<bool>() ? 1 : 0;
    }
    const std::string state = value.get<std::string>();
    return state == "Inserted" ? 3 : state == "InInventory" ? 2 : state == "InMansion" ? 1 : 0;
}

const char* const kForwardFields[] = {"HasProgress",
                                      "ControlsTutrialCompleted",
                                      "IsCellarVisited",
                                      "IsCellarTrapdoorOpened",
                                      "IsPuzzleDoorOpened",
                                      "IsRadioInteractionCompleted",
                                      "IsTrapdoorKeyPickuped",
                                      "IsTrapdoorKeyUsed",
                                      "IsGrimhaldeRoomKeyPickuped",
                                      "IsGrimhaldeRoomDoorOpened",
                                      "IsBearAppearedOnFloor",
                                      "IsBearAppearedOnRadio",
                                      "IsBearAppearedOnBed",
                                      "IsBearAppearedInCellar",
                                      "PuzzlePiece4State",
                                      "PuzzlePiece5State",
                                      "PuzzlePiece6State",
                                      "PuzzlePiece7State",
                                      "PuzzlePiece8State"};

/// Where in a whole walkthrough each kill falls, as a share of its length: spread over all of
/// it, the same on every run of the test.
std::vector<double> KillMoments() {
    std::mt19937 random(20261223);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::vector<double> moments(12);
    for (double& moment : moments) {
        moment = share(random);
    }
    return moments;
}

class WalkthroughKilledAnywhere : public testing::TestWithParam<double> {};

TEST_P(WalkthroughKilledAnywhere, TheGameStartsAgainWithACompleteSaveAndNoSavedStepLost) {
    // How long a whole walkthrough takes here, so that the kill falls where the share says.
    GameFolder timing;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(timing.Play(WalkthroughScript()), 0) << timing.Output();
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const std::chrono::microseconds delay(
        static_cast<long long>(GetParam() * static_cast<double>(whole.count())));
    SCOPED_TRACE(fmt::format("killed after {} ms", delay.count() / 1000));
    GameFolder run;
    run.PlayAndKill(WalkthroughScript(), delay);
    // The last step that had ended when the game died, and what the file held then.
    const Step* reached = nullptr;
    for (const Step& step : Steps()) {
        if (run.HasDump(step.dump)) {
            reached = &step;
        }
    }
    const bool fileThere = std::filesystem::exists(run.SaveFile());
    if (fileThere) {
        const Json file = GrimhaldeTest::ReadJson(run.SaveFile());
        ASSERT_TRUE(file.is_object()) << GrimhaldeTest::ReadFile(run.SaveFile());
        EXPECT_EQ(Keys(file), Keys(kDefaultRecord)) << "a whole record";
    }
    if (reached != nullptr && reached->scene != "Final" && reached->scene != "MainMenu") {
        const Json saved = run.Dump(reached->dump)["game"]["saveFile"];
        if (saved.is_object()) {
            ASSERT_TRUE(fileThere) << "the save of " << reached->dump << " is gone";
            const Json file = GrimhaldeTest::ReadJson(run.SaveFile());
            for (const char* field : kForwardFields) {
                EXPECT_GE(Progress(file, field), Progress(saved, field))
                    << field << " as saved by " << reached->dump;
            }
        }
    }
    ExpectRestoredOnRestart(run, "restart", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moments, WalkthroughKilledAnywhere, testing::ValuesIn(KillMoments()),
                         [](const testing::TestParamInfo<double>& info) {
                             return fmt::format("Kill{:02}At{:02}Percent", info.index,
                                                static_cast<int>(info.param * 100.0));
                         });

}  // namespace
