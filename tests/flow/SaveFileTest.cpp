// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/JsonDataService.h"
#include "game/flow/SavableData.h"
#include "tests/flow/FlowTestWorld.h"
#include "tests/support/TextFile.h"

using ProjectGrimhalde::SavableData;
using Record = JsonRecord<SavableData>;

using GrimhaldeTest::ReadFile;
using GrimhaldeTest::WriteFile;

namespace {

// The exact text of a default record, key order and number format included. It is also the
// starting point that the random test damages, so a new field in the record has to be added here
// in its written place.
const std::string kDefaultFile =
    R"({"HasProgress":false,"ControlsTutrialCompleted":false,"ViewingSensivitySliderValue":400.0,"CurrentPlayerScene":"Mansion","IsCellarVisited":false,"IsCellarTrapdoorOpened":false,"IsPuzzleDoorOpened":false,"IsRadioInteractionCompleted":false,"IsTrapdoorKeyPickuped":false,"IsTrapdoorKeyUsed":false,"HasTrapdoorKey":false,"HasGrimhaldeRoomKey":false,"IsGrimhaldeRoomKeyPickuped":false,"IsGrimhaldeRoomKeyUsed":false,"IsGrimhaldeRoomDoorOpened":false,"IsBearAppearedOnFloor":false,"IsBearAppearedOnRadio":false,"IsBearAppearedOnBed":false,"IsBearAppearedInCellar":false,"PuzzlePiece4State":"","PuzzlePiece5State":"","PuzzlePiece6State":"","PuzzlePiece7State":"","PuzzlePiece8State":"","JewerlyBoxPositionIndex":99,"PuzzlePiece4PosIndex":99,"PuzzlePiece5PosIndex":99,"PuzzlePiece6PosIndex":99,"PuzzlePiece7PosIndex":99,"PuzzlePiece8PosIndex":99})";

}  // namespace

// Checks the text twice, straight from the record writer and after the trip through the file
// service, so a difference in the second check alone points at the file handling.
TEST(SaveFileTest, TheDefaultRecordIsWrittenByteForByte) {
    EXPECT_EQ(Record::Write(SavableData{}), kDefaultFile);
    GrimhaldeTest::TemporaryFolder folder;
    JsonDataService service;
    ASSERT_TRUE(service.Write(SavableData{}, folder.File("save.json")));
    EXPECT_EQ(ReadFile(folder.File("save.json")), kDefaultFile) << "no byte-order mark, no newline";
}

TEST(SaveFileTest, EveryFieldSurvivesAWriteAndARead) {
    SavableData changed;
    changed.HasProgress = true;
    // This float is really 123.4499969..., so it shows whether the writer picks the short form or
    // spells out the stored value.
    changed.ViewingSensivitySliderValue = 123.45f;
    changed.CurrentPlayerScene = "Cellar";
    changed.IsBearAppearedInCellar = true;
    changed.PuzzlePiece6State = "InInventory";
    // The quotes and the backslash must be escaped on writing and restored on reading; the last
    // letter takes more than one byte in UTF-8.
    changed.PuzzlePiece8State = "Inserted \"quoted\" \\ ü";
    changed.JewerlyBoxPositionIndex = 2;
    changed.PuzzlePiece4PosIndex = -7;
    for (const SavableData& record : {SavableData{}, changed}) {
        SavableData back;
        // Starts from the opposite value, so a reader that skipped the field would be caught even
        // for the default record, where false is expected.
        back.HasProgress = !record.HasProgress;
        std::string error;
        ASSERT_TRUE(Record::Read(Record::Write(record), back, error)) << error;
        EXPECT_EQ(back, record);
    }
    // The comma in the searched text pins the end of the number: 123.4500001 would not match.
    EXPECT_NE(Record::Write(changed).find("\"ViewingSensivitySliderValue\":123.45,"),
              std::string::npos)
        << "the shortest form that reads back exactly";
}

TEST(SaveFileTest, ReadingIsLenientWhereTheFormatAllowsIt) {
    struct Case {
        const char* text;
        float slider;
        bool hasProgress;
        int jewelry;
    };
    // In turn: a whole number and an exponent for a float field, two keys out of their written
    // order, an unknown key with a nested value, no keys, and white space around the tokens. The
    // expected 400, false and 99 are the defaults wherever the text does not set the field.
    const Case cases[] = {
        {R"({"ViewingSensivitySliderValue":400})", 400.0f, false, 99},
        {R"({"ViewingSensivitySliderValue":4e2})", 400.0f, false, 99},
        {R"({"ViewingSensivitySliderValue":250.5,"HasProgress":true})", 250.5f, true, 99},
        {R"({"NoSuchField":[1,2,{}],"JewerlyBoxPositionIndex":1})", 400.0f, false, 1},
        {R"({})", 400.0f, false, 99},
        {" \n{ \"HasProgress\" : true }\n", 400.0f, true, 99},
    };
    for (const Case& c : cases) {
        SavableData data;
        std::string error;
        ASSERT_TRUE(Record::Read(c.text, data, error)) << c.text << ": " << error;
        EXPECT_EQ(data.ViewingSensivitySliderValue, c.slider) << c.text;
        EXPECT_EQ(data.HasProgress, c.hasProgress) << c.text;
        EXPECT_EQ(data.JewerlyBoxPositionIndex, c.jewelry) << c.text;
        EXPECT_EQ(data.CurrentPlayerScene, "Mansion") << "missing keys keep their defaults";
    }
}

TEST(SaveFileTest, DamagedTextIsRefusedAndLeavesTheRecordAlone) {
    // Covers text that is empty or cut off, a top level that is no object, and values of the wrong
    // kind. 1.5 is no integer, and 99999999999 is beyond a 32-bit int, whose largest value is
    // 2147483647.
    const char* damaged[] = {
        "",
        "{",
        "null",
        "[1,2]",
        R"({"HasProgress":1})",
        R"({"JewerlyBoxPositionIndex":1.5})",
        R"({"JewerlyBoxPositionIndex":99999999999})",
        R"({"CurrentPlayerScene":7})",
        R"({"ViewingSensivitySliderValue":"400"})",
        "{\"HasProgress\":false}garbage",
    };
    for (const char* text : damaged) {
        SavableData data;
        // True is not the default, so both a reset to defaults and a partial read would show. The
        // last text matters most: its valid `false` comes before the garbage, and a reader that
        // stored fields as it went would already have changed this one.
        data.HasProgress = true;
        std::string error;
        EXPECT_FALSE(Record::Read(text, data, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(data.HasProgress) << "a refused read changes nothing";
    }
}

// A wrong value nested tens of thousands deep (within the size limit) is named in the error by
// its kind, not written out: writing it out would recurse as deep as it nests.
TEST(SaveFileTest, TheErrorOfADeepOrLongWrongValueStaysShort) {
    // Gives 30000 opening and 30000 closing brackets, about 60 KB of text. The other two texts are
    // long without being deep: a list of 10000 numbers and a string of 20000 letters.
    const size_t depth = 30000;
    std::string deep = R"({"HasProgress":)";
    deep.append(depth, '[').append(depth, ']').append("}");
    std::string wide = R"({"CurrentPlayerScene":[)";
    for (int i = 0; i < 10000; ++i) {
        wide.append(i == 0 ? "1" : ",1");
    }
    wide.append("]}");
    std::string longText = R"({"HasProgress":")";
    longText.append(20000, 'x').append("\"}");
    for (const std::string& text : {deep, wide, longText}) {
        SavableData data;
        std::string error;
        EXPECT_FALSE(Record::Read(text, data, error));
        // The bound is far below the length of any of the three texts, so an error that quoted the
        // value in full would fail here.
        EXPECT_LT(error.size(), 160u) << error;
        EXPECT_NE(error.find("has the wrong kind"), std::string::npos) << error;
    }
}

// Passing mostly means getting through the loop: the result of the direct read is ignored, since
// damaged text may still happen to be valid.
TEST(SaveFileTest, RandomBytesNeverCrashTheReader) {
    GrimhaldeTest::TemporaryFolder folder;
    JsonDataService service;
    // A fixed seed repeats the same inputs on each run with the same standard library, so a crash
    // can be reproduced.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 600);
    Engine::LogCapture quiet;
    int readable = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int n = length(random);
        // Even rounds use 0 to 600 purely random bytes, odd rounds a damaged copy of the default
        // file.
        if (round % 2 == 0) {
            bytes.resize(static_cast<size_t>(n));
            for (char& c : bytes) {
                c = static_cast<char>(byte(random));
            }
        } else {
            // Damage a real save file: flip, drop or insert bytes.
            bytes = kDefaultFile;
            // One to five edits: round 7 makes 1 + 7 % 5 = 3.
            for (int edit = 0; edit < 1 + round % 5; ++edit) {
                const size_t at = static_cast<size_t>(random() % bytes.size());
                switch (random() % 3) {
                    case 0:
                        bytes[at] = static_cast<char>(byte(random));
                        break;
                    case 1:
                        // Asks for one to eight bytes; erase stops at the end of the string, so
                        // `at` may be near it.
                        bytes.erase(at, 1 + random() % 8);
                        break;
                    default:
                        bytes.insert(at, 1, static_cast<char>(byte(random)));
                        break;
                }
                // The next edit takes a remainder by the size, which must not be zero.
                if (bytes.empty()) {
                    bytes = "x";
                }
            }
        }
        SavableData data;
        std::string error;
        (void)Record::Read(bytes, data, error);
        // Multiples of 20 are even, so the files written below hold random bytes, not damaged
        // saves.
        if (round % 20 != 0) {
            continue;  // every 20th goes through the file service too (it keeps files aside)
        }
        WriteFile(folder.File("save.json"), bytes);
        if (service.Read<SavableData>(folder.File("save.json"))) {
            ++readable;
        }
        // The service may have moved the file away already; remove() then just returns false.
        std::filesystem::remove(folder.File("save.json"));
    }
    // 100 of the 2000 rounds get this far, so the count reaches 100 only if each of those files
    // was accepted.
    EXPECT_LT(readable, 100);
}

TEST(SaveFileTest, JsonDataServiceReadsNothingWithoutAFileAndDeletesQuietly) {
    GrimhaldeTest::TemporaryFolder folder;
    JsonDataService service;
    Engine::LogCapture log;
    // No file gives an empty result, which a caller can tell apart from a record of defaults.
    EXPECT_FALSE(service.Read<SavableData>(folder.File("save.json")).has_value());
    service.Delete(folder.File("save.json"));
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0u) << "a missing file is not a problem";
    ASSERT_TRUE(service.Write(SavableData{}, folder.File("save.json")));
    service.Delete(folder.File("save.json"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("save.json")));
}
