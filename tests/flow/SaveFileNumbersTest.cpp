// Numbers and bytes in save.json that do not fit the record are damage, never silently changed.
#pragma GCC diagnostic ignored "-Wrestrict"  // g++ 12's false alarm in string concatenation

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/FileStorage.h"
#include "game/flow/JsonDataService.h"
#include "game/flow/SavableData.h"
#include "tests/flow/FlowTestWorld.h"

using ProjectGrimhalde::SavableData;
using Record = JsonRecord<SavableData>;

namespace {

// The valid text that the tests start from; each changes one thing in it, so a refusal can come
// only from that change.
const std::string kDefaultFile = Record::Write(SavableData{});

// The default file with one key's value replaced by `value`.
std::string WithValue(const std::string& key, const std::string& value) {
    std::string text = kDefaultFile;
    // The closing quote and colon keep a key from matching inside a longer one. The value runs
    // from there to the next comma or brace, so "Key":5, with 99.5 becomes "Key":99.5, in the
    // text. The key must exist and its value must be a plain one without commas or braces.
    const std::string quoted = "\"" + key + "\":";
    const size_t start = text.find(quoted) + quoted.size();
    const size_t end = text.find_first_of(",}", start);
    return text.replace(start, end - start, value);
}

const char* const kIntFields[] = {
    "JewerlyBoxPositionIndex", "PuzzlePiece4PosIndex", "PuzzlePiece5PosIndex",
    "PuzzlePiece6PosIndex",    "PuzzlePiece7PosIndex", "PuzzlePiece8PosIndex",
};

}  // namespace

TEST(SaveFileNumbersTest, IntegersOutsideAnIntAreRefusedInEveryIntField) {
    // The first two are 2^64-1 and 2^64-2^31, whose low 32 bits look like valid ints. The next two
    // miss the int range by one, and the following two miss the signed 64-bit range by one. 1e3 is
    // a whole number, yet its notation is refused too.
    const char* const hostile[] = {
        "18446744073709551615",  // would read as -1
        "18446744071562067968",  // would read as INT_MIN
        "2147483648",           "-2147483649", "9223372036854775808",
        "-9223372036854775809", "1e3",         "99.5",
    };
    for (const char* field : kIntFields) {
        for (const char* value : hostile) {
            SavableData data;
            std::string error;
            EXPECT_FALSE(Record::Read(WithValue(field, value), data, error))
                << field << " = " << value;
            // The error must name the field, so that a damaged file can be traced to its key.
            EXPECT_NE(error.find(field), std::string::npos) << error;
        }
        for (const std::string value : {"2147483647", "-2147483648", "0"}) {
            SavableData data;
            std::string error;
            ASSERT_TRUE(Record::Read(WithValue(field, value), data, error)) << error;
            // Comparing the whole text shows that the value survives and that no other field
            // changed on the way.
            EXPECT_EQ(Record::Write(data), WithValue(field, value))
                << "the edges of an int are kept as they are";
        }
    }
}

TEST(SaveFileNumbersTest, AFloatThatWouldBecomeInfiniteIsRefused) {
    // The largest float is about 3.4028e38. 3.5e38 and 1e39 still fit a double and overflow only
    // when narrowed, whereas 1e400 is too large even for a double.
    const char* const hostile[] = {"1e39", "-1e39", "3.5e38", "1e400", "-1e400"};
    for (const char* value : hostile) {
        SavableData data;
        std::string error;
        EXPECT_FALSE(Record::Read(WithValue("ViewingSensivitySliderValue", value), data, error))
            << value;
        EXPECT_FALSE(error.empty());
    }
    SavableData data;
    std::string error;
    // Just below the largest float, so the check must not refuse big values that do fit.
    ASSERT_TRUE(Record::Read(WithValue("ViewingSensivitySliderValue", "3.4e38"), data, error));
    EXPECT_EQ(data.ViewingSensivitySliderValue, 3.4e38f);
    EXPECT_EQ(Record::Write(data).find("ViewingSensivitySliderValue\":0.0"), std::string::npos)
        << "a value that was read is written back as itself";
}

TEST(SaveFileNumbersTest, BytesAfterTheRecordOrANulAreRefused) {
    // The NUL is built with std::string(1, '\0') because a plain literal would end at it. A reader
    // working on C strings would stop there and accept the first two texts as complete.
    const std::string hostile[] = {
        kDefaultFile + std::string(1, '\0') + "anything",
        kDefaultFile + std::string(1, '\0'),
        std::string(1, '\0') + kDefaultFile,
        kDefaultFile.substr(0, 20) + std::string(1, '\0') + kDefaultFile.substr(20),
        kDefaultFile + "x",
        kDefaultFile + "{}",
    };
    for (const std::string& text : hostile) {
        SavableData data;
        std::string error;
        EXPECT_FALSE(Record::Read(text, data, error)) << text;
    }
    SavableData data;
    std::string error;
    // White space after the record is allowed, so files that an editor ended with a line break
    // still load.
    EXPECT_TRUE(Record::Read(kDefaultFile + "\n", data, error)) << "a final line break is fine";
}

TEST(SaveFileNumbersTest, AHostileNumberInTheFileKeepsTheFileAsideAndGivesTheDefaults) {
    GrimhaldeTest::TemporaryFolder folder;
    const std::string path = folder.File("save.json");
    const std::string bytes = WithValue("PuzzlePiece6PosIndex", "18446744073709551615");
    // Binary mode, because the kept copy is compared byte for byte below.
    std::ofstream(path, std::ios::binary) << bytes;
    Engine::LogCapture log;
    const std::optional<SavableData> read = JsonDataService().Read<SavableData>(path);
    // The caller gets no record at all, not one with the bad number replaced, and the file has
    // left its old place.
    EXPECT_FALSE(read.has_value());
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto kept = Engine::FileStorage::ListFiles(folder.File("Damaged"));
    ASSERT_EQ(kept.size(), 1u);
    // The file is set aside unchanged, so nothing the player had in it is lost.
    EXPECT_EQ(Engine::FileStorage::ReadAllText(kept[0], 4096).text, bytes);
    EXPECT_EQ(log.Count("warning"), 1u);
}
