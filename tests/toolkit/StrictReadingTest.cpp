// Saved values that do not fit their field are refused, never changed on the way in.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/toolkit/SaveRecords.h"
#include "tests/toolkit/TempDataFolder.h"
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"
#include "toolkit/SaveLoad/BinaryRecordFormatter.h"
#include "toolkit/SaveLoad/JsonDataReadWrite.h"
#include "toolkit/SaveLoad/StrictRecordReading.h"

using namespace Quillmere::Toolwright::SaveLoad;
using ToolkitTests::PlayerStats;
using ToolkitTests::TempDataFolder;

namespace {

// Writes raw bytes straight to the slot's file, past the backend's own writing, so a test can
// store values that type T could not hold.
void WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Puts `value` (JSON text) in the slot's file of both encodings as a record of type T, reads
// it back as T, and checks it is refused, or read as `expected`.
template <class T>
void ExpectRead(const std::string& value, bool accepted, T expected = T{}) {
    // Each call gets a fresh folder, so no file from an earlier case can be read by mistake.
    TempDataFolder data;
    const nlohmann::json tree = nlohmann::json::parse(value);
    // The stored name is the one that belongs to T, so a refusal comes from the value and not from
    // a type mismatch.
    const std::string typeName = SaveRecordTraits<T>::TypeName();
    {
        JsonDataReadWrite backend("Saves");
        const std::string text =
            nlohmann::json{{"Type", typeName}, {"Record", tree}}.dump(-1, ' ', false);
        WriteBytes(backend.FilePathOf("slot"), text.data(), text.size());
        Engine::LogCapture log;
        const T read = backend.ReadData<T>("slot");
        // A refused value is reported exactly once and an accepted one without any error. Together
        // with the comparison below, this tells a refusal from a value that merely equals the
        // default.
        EXPECT_EQ(log.Count("error"), accepted ? 0u : 1u) << "json: " << typeName << " " << value;
        EXPECT_EQ(read, accepted ? expected : T{}) << "json: " << typeName << " " << value;
    }
    {
        BinaryDataReadWrite backend("Saves");
        std::string error;
        // The formatter is given the parsed tree, not a T, so an out-of-range number reaches the
        // file unchanged.
        const auto bytes = BinaryRecordFormatter().Serialize(typeName, tree, error);
        ASSERT_TRUE(bytes.has_value()) << error;
        WriteBytes(backend.FilePathOf("slot"), bytes->data(), bytes->size());
        Engine::LogCapture log;
        const T read = backend.ReadData<T>("slot");
        EXPECT_EQ(log.Count("error"), accepted ? 0u : 1u) << "binary: " << typeName << " " << value;
        EXPECT_EQ(read, accepted ? expected : T{}) << "binary: " << typeName << " " << value;
        if (!accepted) {
            // Checks that the failure is in converting the record: the file itself must have been
            // decoded successfully.
            EXPECT_TRUE(log.Contains("error", "Не удалось преобразовать запись \"slot\""));
        }
    }
}

}  // namespace

TEST(StrictReadingTest, IntegersOutOfTheirFieldsRangeAreRefused) {
    // Each refused value would turn into another one if it were simply cast: 4294967297 is 2^32 +
    // 1 and would become 1, and -1 would become the largest unsigned number. The accepted values
    // sit on the exact edge of their types.
    ExpectRead<uint32_t>("4294967297", false);
    ExpectRead<uint32_t>("4294967295", true, 4294967295u);
    ExpectRead<uint64_t>("-1", false);
    ExpectRead<uint64_t>("18446744073709551615", true, UINT64_MAX);
    ExpectRead<int32_t>("3000000000", false);
    ExpectRead<int32_t>("-2147483649", false);
    ExpectRead<int32_t>("-2147483648", true, INT32_MIN);
    // This is 2^63, one more than the largest int64_t, though it would still fit an unsigned
    // field.
    ExpectRead<int64_t>("9223372036854775808", false);
    ExpectRead<int8_t>("128", false);
    ExpectRead<uint8_t>("-1", false);
    ExpectRead<uint8_t>("255", true, uint8_t{255});
}

TEST(StrictReadingTest, FractionsBoolsAndOverflowingFloatsAreRefused) {
    ExpectRead<int32_t>("1.9", false);
    ExpectRead<int32_t>("-0.5", false);
    // A whole number, but above 2147483647: having no fraction is not enough, the value has to fit
    // as well. 2.0 meets both conditions and is read as 2.
    ExpectRead<int32_t>("3e9", false);
    ExpectRead<int32_t>("1e300", false);
    ExpectRead<int32_t>("2.0", true, 2);
    ExpectRead<int32_t>("true", false);
    ExpectRead<uint64_t>("false", false);
    ExpectRead<double>("true", false);
    // Refused in both directions: a number is no bool, and the lines above show that a bool is no
    // number.
    ExpectRead<bool>("1", false);
    ExpectRead<float>("1e300", false);
    ExpectRead<float>("-1e39", false);
    // Just below the largest float, about 3.4028e38, while 1e39 above lies beyond it.
    ExpectRead<float>("3.4e38", true, 3.4e38f);
    ExpectRead<float>("0.1", true, 0.1f);
    ExpectRead<float>("7", true, 7.0f);
    ExpectRead<double>("1e300", true, 1e300);
    // This is 2^53 + 1, which no double can hold, and it is read as the nearest one.
    // Floating-point fields accept rounding; only overflow is refused.
    ExpectRead<double>("9007199254740993", true, 9007199254740992.0);
}

TEST(StrictReadingTest, ABadNumberDeepInsideARecordRefusesTheWholeRecord) {
    PlayerStats stats;
    stats.Level = 3;
    stats.Seed = 12;
    stats.Checkpoints = {1, 2};
    stats.Carried.Counts = {{"Key", 1}};
    const nlohmann::json good = stats;
    // The unchanged record must be accepted first, so each refusal below is due to the one value
    // replaced.
    ExpectRead<PlayerStats>(good.dump(), true, stats);
    // Copies the good record and overwrites the value at the given path; "/Checkpoints/1" is the
    // second list element, and "/Carried/Counts/Key" an entry of the map in the nested bag.
    const auto with = [&](const char* pointer, const nlohmann::json& value) {
        nlohmann::json tree = good;
        tree[nlohmann::json::json_pointer(pointer)] = value;
        return tree.dump();
    };
    ExpectRead<PlayerStats>(with("/Level", 4294967297u), false);
    ExpectRead<PlayerStats>(with("/Seed", -1), false);
    ExpectRead<PlayerStats>(with("/Alive", 1), false);
    ExpectRead<PlayerStats>(with("/Checkpoints/1", 2.5), false);
    ExpectRead<PlayerStats>(with("/Carried/Counts/Key", true), false);
    ExpectRead<PlayerStats>(with("/Health", 1e300), false);
}

TEST(StrictReadingTest, DecodingStopsWhereTheValuesWouldOutgrowTheMemoryBudget) {
    // A list of nulls: one byte in the file each, a whole value slot in memory each.
    const nlohmann::json nulls(std::vector<std::nullptr_t>(200000, nullptr));
    std::string error;
    const auto bytes = BinaryRecordFormatter().Serialize("list<null>", nulls, error);
    ASSERT_TRUE(bytes.has_value()) << error;
    EXPECT_TRUE(BinaryRecordFormatter().Deserialize(*bytes, error).has_value())
        << "within the usual budget: " << error;
    // The same bytes that were just accepted are refused with a smaller budget. The error text is
    // compared as well, since malformed input would also give no value.
    EXPECT_FALSE(BinaryRecordFormatter(8).Deserialize(*bytes, error).has_value());
    EXPECT_EQ(error, DecodeBudget::Refusal);
    // Empty strings test the budget with a second kind of element, whose text adds nothing to the
    // file.
    const nlohmann::json strings(std::vector<std::string>(100000, ""));
    const auto stringBytes = BinaryRecordFormatter().Serialize("list<string>", strings, error);
    ASSERT_TRUE(stringBytes.has_value());
    EXPECT_FALSE(BinaryRecordFormatter(4).Deserialize(*stringBytes, error).has_value());
    EXPECT_EQ(error, DecodeBudget::Refusal);
}

TEST(StrictReadingTest, AFifoInTheSaveFilesPlaceIsRefusedWithoutBlocking) {
    TempDataFolder data;
    BinaryDataReadWrite backend("Saves");
    // Opening a FIFO for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a plain open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(backend.FilePathOf("slot").c_str(), 0600), 0);
    Engine::LogCapture log;
    EXPECT_EQ(backend.ReadData<int>("slot"), 0);
    EXPECT_TRUE(log.Contains("error", "Не удалось прочитать файл"));
}

TEST(StrictReadingTest, ReleasingATreeEmptiesItHoweverDeepOrWide) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* inner = &deep;
    // Each round puts an object into the current list and a new list under its "k", so the tree
    // ends up about 200000 levels deep. The pointer stays valid because a container is not changed
    // again after the walk has moved into its child.
    for (int i = 0; i < 100000; ++i) {
        inner->push_back(nlohmann::json::object());
        inner = &(*inner)[0];
        (*inner)["k"] = nlohmann::json::array();
        inner = &(*inner)["k"];
    }
    ReleaseTree(deep);
    // The tree must be left as null, so that nothing remains to be taken apart when the variable
    // goes out of scope.
    EXPECT_TRUE(deep.is_null());
    nlohmann::json wide(std::vector<int>(100000, 7));
    // Adds one nested element of mixed kinds after 100000 plain numbers, so the wide case is not
    // only flat.
    wide.push_back({{"a", {1, 2, {{"b", nullptr}}}}});
    ReleaseTree(wide);
    EXPECT_TRUE(wide.is_null());
}
