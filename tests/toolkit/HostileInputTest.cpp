/*
 * Feeds the two save backends ids and files that they must refuse, and checks that each refusal
 * gives the empty value and an error line. The id tests run against both backends and also look
 * for stray files outside the saves folder. The binary tests save one good record, then replace
 * its file with cut, altered, random or hand-built bytes and read the slot again. The JSON test
 * does the same with damaged text. Each case captures its own log, so error counts start from
 * zero.
 */
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/toolkit/SaveRecords.h"
#include "tests/toolkit/TempDataFolder.h"
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"
#include "toolkit/SaveLoad/BinaryRecordFormatter.h"
#include "toolkit/SaveLoad/JsonDataReadWrite.h"
#include "toolkit/SaveLoad/SaveIds.h"

using namespace Quillmere::Toolwright::SaveLoad;
using ToolkitTests::PlayerStats;
using ToolkitTests::SampleStats;
using ToolkitTests::TempDataFolder;

namespace fs = std::filesystem;

namespace {

// The extra parentheses around the first iterator keep this from being parsed as a function
// declaration. A file that cannot be opened gives an empty vector.
std::vector<std::byte> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// The old content is dropped first, so a shorter variant never keeps the tail of a longer one. The
// stream closes on return, which puts the bytes in the file before the caller reads it.
void WriteBytes(const std::string& path, const std::vector<std::byte>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Covers empty and dot names, both kinds of slash, an absolute path, a drive prefix, control
// characters and the shortest id that is too long. The name with the zero byte needs its explicit
// length of 8, or the string would end at "nul" and be a plain name. Two dots in a row are refused
// even inside a name, while single dots as in "a.b.c" are accepted below.
std::vector<std::string> HostileIds() {
    return {"",
            ".",
            "..",
            "../escape",
            "..\\escape",
            "a/b",
            "/tmp/absolute",
            "C:escape",
            "x..y",
            std::string("nul\0byte", 8),
            "line\nbreak",
            std::string(MaxSaveIdLength + 1, 'a')};
}

/// Every file below the test's temporary root, relative to it.
std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are skipped, so the saves folder itself does not count as something written.
        if (entry.is_regular_file()) {
            files.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    return files;
}

template <class Backend>
class HostileIdTest : public ::testing::Test {
protected:
    // Made before the test body creates its backend, and removed after that backend is gone.
    TempDataFolder data;
};
using Backends = ::testing::Types<BinaryDataReadWrite, JsonDataReadWrite>;
TYPED_TEST_SUITE(HostileIdTest, Backends);

TYPED_TEST(HostileIdTest, IdsThatCouldLeaveTheSavesFolderAreRefusedWithAnErrorLine) {
    TypeParam backend("Saves");
    for (const std::string& id : HostileIds()) {
        Engine::LogCapture log;
        EXPECT_FALSE(backend.WriteData(id, SampleStats())) << id;
        EXPECT_EQ(backend.template ReadData<int>(id), 0) << id;
        EXPECT_FALSE(backend.DeleteData(id)) << id;
        // One error for each of the three refused calls: write, read and delete. Reading returns
        // 0, the empty int, so only the log tells a refusal from a saved zero.
        EXPECT_EQ(log.Count("error"), 3u) << id;
        EXPECT_TRUE(log.Contains("error", "Недопустимый идентификатор сохранения")) << id;
    }
    // The search starts above the saves folder, so a file that escaped through ".." would show up
    // as well.
    EXPECT_TRUE(FilesUnder(this->data.Outside()).empty());
    EXPECT_FALSE(backend.HasWrittenData());
    // Names that merely look unusual are still plain file names.
    for (const std::string id : {"slot 1", "уровень-2", ".hidden", "a.b.c"}) {
        EXPECT_TRUE(backend.WriteData(id, 7)) << id;
        EXPECT_EQ(backend.template ReadData<int>(id), 7) << id;
    }
}

class DamagedBinaryFileTest : public ::testing::Test {
protected:
    // The size check makes sure that the tests below have a real header to damage: they overwrite
    // bytes 5 to 8 and copy the first 5. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(backend.WriteData("slot", SampleStats()));
        path = backend.FilePathOf("slot");
        good = ReadBytes(path);
        ASSERT_GT(good.size(), 40u);
    }
    /// Writes `bytes` as the slot's file and expects it to be refused with one error line.
    void ExpectRefused(const std::vector<std::byte>& bytes, const std::string& what) {
        WriteBytes(path, bytes);
        // Capturing begins after the damaged file is written, so the single error has to come from
        // the read.
        Engine::LogCapture log;
        // An empty PlayerStats differs from the saved sample in its fields, so a damaged file that
        // was accepted and still gave the old record would fail here.
        EXPECT_EQ(backend.ReadData<PlayerStats>("slot"), PlayerStats{}) << what;
        EXPECT_EQ(log.Count("error"), 1u) << what;
        EXPECT_TRUE(log.Contains("error", "Не удалось прочитать файл. Путь - " + path)) << what;
    }

    // Declared before the backend because members are constructed in order: the temporary folder
    // has to be in place when the backend is given its folder name.
    TempDataFolder data;
    BinaryDataReadWrite backend{"Saves"};
    std::string path;
    std::vector<std::byte> good;
};

TEST_F(DamagedBinaryFileTest, EveryTruncationIsRefused) {
    // Starts with an empty file and stops one byte short of the full length, which would be valid.
    for (size_t length = 0; length < good.size(); ++length) {
        ExpectRefused({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)},
                      "cut at " + std::to_string(length));
    }
}

TEST_F(DamagedBinaryFileTest, EverySingleFlippedByteIsRefused) {
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<std::byte> damaged = good;
        // XOR with a nonzero value always changes the byte, so no round tests an undamaged file.
        // The loop passes through the leading bytes, both lengths, the type name, the payload and
        // the checksum.
        damaged[at] ^= std::byte{0x5A};
        ExpectRefused(damaged, "flipped at " + std::to_string(at));
    }
    std::vector<std::byte> longer = good;
    // The header and payload are intact here; only the file's length disagrees with what they
    // describe.
    longer.push_back(std::byte{0});
    ExpectRefused(longer, "one byte too many");
}

TEST_F(DamagedBinaryFileTest, RandomFilesAreRefused) {
    // The generator's sequence is fixed by the standard for a given seed, so a failing file number
    // can be reproduced on another machine.
    std::mt19937 random(20240611u);
    for (int i = 0; i < 300; ++i) {
        // Sizes run from 0 to 511 bytes, so empty files can occur too.
        std::vector<std::byte> noise(random() % 512);
        for (std::byte& b : noise) {
            b = static_cast<std::byte>(random() & 0xFFu);
        }
        // Half of them start like a real file, so the decoder's inner checks get exercised.
        if (i % 2 == 0 && noise.size() >= good.size()) {
            // The five bytes are the fixed start of the format, up to the type name's length. The
            // size condition guarantees room for them, and what follows stays random.
            std::copy(good.begin(), good.begin() + 5, noise.begin());
        }
        ExpectRefused(noise, "random file " + std::to_string(i));
    }
}

/// A well-formed header around `payload`, with a correct checksum: only the payload is hostile.
std::vector<std::byte> WithHeader(const std::string& typeName,
                                  const std::vector<uint8_t>& payload) {
    // The layout is five fixed bytes, the type name with its length before it, the payload with
    // its length before it, and the payload's checksum. For "int" and a one-byte payload that
    // makes 5 + 4 + 3 + 4 + 1 + 4 = 21 bytes.
    std::vector<uint8_t> file = {'Q', 'T', 'W', 'S', 1};
    auto u32 = [&](uint32_t v) {
        // Lowest byte first, so 3 becomes 3, 0, 0, 0 whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) {
            file.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    u32(static_cast<uint32_t>(typeName.size()));
    file.insert(file.end(), typeName.begin(), typeName.end());
    u32(static_cast<uint32_t>(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    // This is the usual reflected CRC-32, computed bit by bit: it starts with all ones and is
    // inverted at the end. It covers the payload only, not the type name or the lengths.
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : payload) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    u32(crc ^ 0xFFFFFFFFu);
    std::vector<std::byte> bytes(file.size());
    std::memcpy(bytes.data(), file.data(), file.size());
    return bytes;
}

TEST_F(DamagedBinaryFileTest, HostileLengthsAndNestingAreRefusedBeforeAnythingIsAllocated) {
    const std::string type = "int";
    // The first payload byte selects the kind of value and the next four hold a length, lowest
    // byte first. Here that length is 4294967295 although a single byte follows.
    ExpectRefused(WithHeader(type, {6, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), "string of 4 GiB");
    ExpectRefused(WithHeader(type, {7, 0xFF, 0xFF, 0xFF, 0xFF, 0}), "list of 4 billion");
    ExpectRefused(WithHeader(type, {8, 0xFF, 0xFF, 0xFF, 0x7F, 0}), "record of 2 billion");
    // A record of two fields, each written as a name length of 1, the name "k" and the value 0.
    ExpectRefused(WithHeader(type, {8, 2, 0, 0, 0, 1, 0, 0, 0, 'k', 0, 1, 0, 0, 0, 'k', 0}),
                  "repeated field");
    ExpectRefused(WithHeader(type, {42}), "unknown tag");
    // The tag announces a number, but only two bytes of it follow.
    ExpectRefused(WithHeader(type, {3, 1, 2}), "cut number");
    std::vector<uint8_t> deep;
    for (int i = 0; i < 100000; ++i) {
        // Each group of five bytes opens a list with one element, which is the next list. The
        // final 0 is the innermost element, so 500001 bytes describe 100000 levels.
        deep.insert(deep.end(), {7, 1, 0, 0, 0});
    }
    deep.push_back(0);
    ExpectRefused(WithHeader(type, deep), "100000 nested lists");

    std::vector<std::byte> hugeName = good;
    // Bytes 5 to 8 are the type name's length, right after the five fixed bytes. The rest of the
    // file stays as saved.
    hugeName[5] = hugeName[6] = hugeName[7] = hugeName[8] = std::byte{0xFF};
    ExpectRefused(hugeName, "type name of 4 GiB");
}

TEST_F(DamagedBinaryFileTest, OversizedFileIsRefusedUnread) {
    WriteBytes(path, good);
    // One byte over the limit is the smallest size that has to be refused. The good record still
    // sits at the front, so the refusal comes from the size.
    fs::resize_file(path, LocalDataReadWrite::MaxFileBytes + 1);  // sparse: costs no disk
    Engine::LogCapture log;
    EXPECT_EQ(backend.ReadData<PlayerStats>("slot"), PlayerStats{});
    EXPECT_TRUE(log.Contains("error", "файл слишком велик"));
}

TEST(BinaryRecordFormatterTest, RefusesToWriteWhatItCouldNotReadBack) {
    nlohmann::json deep = 1;
    // Counting from 0 up to and including MaxDepth + 1 wraps the number in MaxDepth + 2 lists;
    // with a limit of 3 that would be 5.
    for (int i = 0; i <= BinaryRecordFormatter::MaxDepth + 1; ++i) {
        deep = nlohmann::json::array({deep});
    }
    std::string error;
    EXPECT_FALSE(BinaryRecordFormatter().Serialize("deep", deep, error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(DamagedJsonFileTest, UnparsableForeignOrDeepFilesAreRefused) {
    TempDataFolder data;
    JsonDataReadWrite backend("Saves");
    ASSERT_TRUE(backend.WriteData("slot", SampleStats()));
    const std::string path = backend.FilePathOf("slot");
    // Read inside a lambda so that the stream is closed before the loop below starts overwriting
    // the same file.
    const std::string good = [&] {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // The cases go from text that does not parse to text that parses but has the wrong shape: no
    // object, no type, a type that is not a string, another type's record, a field of the wrong
    // kind, and nesting 100000 deep. The last one needs its explicit length of 10 to keep the zero
    // byte.
    const std::vector<std::string> damaged = {
        "",
        good.substr(0, good.size() / 2),
        "[1, 2, 3]",
        R"({"Record": {}})",
        R"({"Type": 5, "Record": {}})",
        R"({"Type": "int", "Record": 5})",
        R"({"Type": ")" + std::string("ToolkitTests::PlayerStats") +
            R"(", "Record": {"Level": "x"}})",
        R"({"Type": "ToolkitTests::PlayerStats", "Record": )" + std::string(100000, '[') +
            std::string(100000, ']') + "}",
        std::string("\xff\xfe\x00garbage", 10),
    };
    for (const std::string& text : damaged) {
        // The temporary stream is destroyed at the end of this statement, so the text is in the
        // file before it is read back.
        std::ofstream(path, std::ios::trunc) << text;
        Engine::LogCapture log;
        // Only the first 60 characters go into a failure message, since the deeply nested case is
        // over 200000 characters long.
        EXPECT_EQ(backend.ReadData<PlayerStats>("slot"), PlayerStats{}) << text.substr(0, 60);
        EXPECT_EQ(log.Count("error"), 1u) << text.substr(0, 60);
    }
}

}  // namespace
