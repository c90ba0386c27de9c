// The packed archive as the game reads it: archives made by the build's own packer from small
// trees, read back through the asset streams, sought in, damaged on purpose, and put behind an
// asset database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/ArchiveAssetSource.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetStream.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ShellRun.h"
#include "tests/support/TextFile.h"

namespace {

namespace fs = std::filesystem;
using Engine::ArchiveAssetSource;
using Engine::AssetStream;

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run. Bytes this random barely compress, much like real sound and picture data.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 draw(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(draw() & 0xff);
    }
    return bytes;
}

// Each test gets its own small tree on disk, packed afresh by the real packer, with the contents
// kept in memory to compare against.
class ArchiveSource : public ::testing::Test {
protected:
    void SetUp() override {
        // Text deflates; pictures and sounds are stored as they are.
        files = {
            {"scenes/Start.json", R"({"name": "Start", "objects": [)" + std::string(3000, ' ') +
                                      "]}"},
            {"config/Door.json", R"({"type": "DoorConfig", "fields": {"_speed": 2}})"},
            {"audio/tone.ogg", RandomBytes(70000, 1)},
            {"ui/pixel.png", RandomBytes(900, 2)},
        };
        // Each output stream is a temporary that closes at the end of its statement, so the
        // contents are on disk before the packer runs.
        for (const auto& [path, bytes] : files) {
            fs::create_directories((fs::path(Root()) / path).parent_path());
            std::ofstream(fs::path(Root()) / path, std::ios::binary) << bytes;
        }
        archive = temp.File("grimhalde.pak");
        const GrimhaldeTest::GameOutput packed =
            GrimhaldeTest::Shell(GrimhaldeTest::Quote(GRIMHALDE_PAKGEN) + " --out " +
                                 GrimhaldeTest::Quote(archive) + " " +
                                 GrimhaldeTest::Quote(Root()));
        // A fatal failure here makes the framework skip the test body, so no test goes on with an
        // archive that was not made.
        ASSERT_EQ(packed.status, 0) << packed.output;
    }

    std::string Root() const { return temp.File("tree"); }

    // Gives null when the archive does not open. The expectation records the error but does not
    // stop the test, so a caller must check for null before using the result.
    std::shared_ptr<ArchiveAssetSource> Open(const std::string& file) const {
        auto source = ArchiveAssetSource::OpenFile(file);
        EXPECT_TRUE(source.Ok()) << source.Error();
        return source.Ok() ? source.Value() : nullptr;
    }

    /// The archive with one byte of `path`'s packed data changed.
    std::string Damaged(const std::string& path) const {
        std::string bytes = GrimhaldeTest::ReadFile(archive);
        // The first copy of the name is the entry's own header; its data follows the header.
        const size_t name = bytes.find(path);
        // The fixed part of a ZIP local header is 30 bytes and the name comes right after it, so
        // stepping back 30 from the name lands on the header's start.
        const size_t header = name - 30;
        // Reads a 16-bit little-endian number; the shift binds tighter than the or. Bytes 0x10
        // 0x01 give 0x0110, which is 272. The casts through unsigned char keep bytes above 0x7f
        // from turning negative.
        const auto word = [&](size_t at) {
            return static_cast<size_t>(static_cast<unsigned char>(bytes[at])) |
                   static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        // The name's length is at offset 26 and the extra field's at 28; both come before the
        // data. For "audio/tone.ogg" (14 characters) and no extra field, the data starts 44 bytes
        // after the header.
        const size_t data = header + 30 + word(header + 26) + word(header + 28);
        // The packed size is 32 bits wide, put together from its low half at offset 18 and its
        // high half at 20.
        const size_t packed = word(header + 18) | word(header + 20) << 16;
        // An exclusive or with a nonzero value is sure to change the byte. The archive's length
        // and its headers stay as they were, so only the entry's contents are wrong.
        bytes[data + packed / 2] = static_cast<char>(bytes[data + packed / 2] ^ 0x5a);
        // Named after the entry, as in "damaged-tone.ogg.pak", so damaging a second entry does not
        // overwrite the first one's archive.
        const std::string out = temp.File("damaged-" + fs::path(path).filename().string() + ".pak");
        std::ofstream(out, std::ios::binary) << bytes;
        return out;
    }

    GrimhaldeTest::TemporaryFolder temp;
    // Path and contents of each packed file. The two-thread test picks entries by index (0 for the
    // deflated scene, 2 for the stored sound), so keep the order.
    std::vector<std::pair<std::string, std::string>> files;
    std::string archive;
};

TEST_F(ArchiveSource, HandsOutEveryEntryAsTheFileItWasPackedFrom) {
    const auto source = Open(archive);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Sealed());
    EXPECT_EQ(source->Describe(), "archive '" + archive + "'");
    for (const auto& [path, bytes] : files) {
        ASSERT_TRUE(source->Contains(path)) << path;
        auto stream = source->Open(path);
        ASSERT_TRUE(stream.Ok()) << stream.Error();
        EXPECT_EQ(stream.Value().Name(), archive + ":" + path);
        EXPECT_EQ(stream.Value().AssetPath(), path);
        EXPECT_EQ(stream.Value().Size(), static_cast<std::int64_t>(bytes.size())) << path;
        const auto read = stream.Value().ReadAll();
        ASSERT_TRUE(read.Ok()) << read.Error();
        // Compared inside EXPECT_TRUE so that a mismatch prints the path and not 70000 raw bytes.
        EXPECT_TRUE(read.Value() == bytes) << path;
    }
    EXPECT_EQ(source->List("audio"), std::vector<std::string>{"audio/tone.ogg"});
    EXPECT_EQ(source->List("").size(), files.size());
    EXPECT_TRUE(source->List("aud").empty()) << "a folder is a whole segment of the path";
    // Only files are entries; a folder's own name is not found, though listing a folder works.
    EXPECT_FALSE(source->Contains("scenes"));

    const auto missing = source->Open("scenes/Cellar.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), "archive '" + archive + "' has no entry 'scenes/Cellar.json'");
    EXPECT_TRUE(source->Damage().empty()) << "a missing entry is not damage";
}

TEST_F(ArchiveSource, StoredAndDeflatedEntriesSeekLikeFiles) {
    const auto source = Open(archive);
    ASSERT_NE(source, nullptr);
    for (const auto& [path, bytes] : files) {
        // The seeks below need at least 350 bytes, so the small door config is left out. The scene
        // is the deflated entry tested here; the sound and the picture are the stored ones.
        if (bytes.size() < 400) {
            continue;
        }
        auto opened = source->Open(path);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        AssetStream& stream = opened.Value();
        std::string part(50, '\0');
        EXPECT_EQ(stream.Seek(300, AssetStream::From::Start), 300) << path;
        ASSERT_EQ(stream.Read(part.data(), part.size()), part.size()) << path;
        EXPECT_EQ(part, bytes.substr(300, 50)) << path;
        // The read of 50 bytes from 300 left the position at 350, so 100 back is 250. Going
        // backwards is the hard case for a deflated entry, whose data can only be unpacked from
        // the front.
        EXPECT_EQ(stream.Seek(-100, AssetStream::From::Current), 250) << path;
        ASSERT_EQ(stream.Read(part.data(), part.size()), part.size()) << path;
        EXPECT_EQ(part, bytes.substr(250, 50)) << path;
        const auto end = static_cast<std::int64_t>(bytes.size());
        EXPECT_EQ(stream.Seek(-20, AssetStream::From::End), end - 20) << path;
        EXPECT_EQ(stream.Read(part.data(), part.size()), 20u) << "only what is left";
        // The buffer still holds 30 bytes of the previous read after the 20 new ones, so only its
        // start is compared.
        EXPECT_EQ(part.substr(0, 20), bytes.substr(bytes.size() - 20)) << path;
        EXPECT_EQ(stream.Tell(), end);
        EXPECT_EQ(stream.Read(part.data(), part.size()), 0u) << "nothing past the end";
        // Neither the short read nor the empty one at the end counts as an error.
        EXPECT_TRUE(stream.LastError().empty()) << stream.LastError();
    }
}

TEST_F(ArchiveSource, StreamsOfOneArchiveReadOnTwoThreadsAtOnce) {
    const auto source = Open(archive);
    ASSERT_NE(source, nullptr);
    // The glyph sheets' worker reads scene files while the main thread loads sounds.
    std::vector<std::thread> readers;
    // One counter per thread: each writes only its own element, so no lock is needed, and the
    // result is judged on the main thread after both have joined.
    std::vector<int> wrong(2, 0);
    for (int reader = 0; reader < 2; ++reader) {
        // The index is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference, which holds because the threads are joined before the
        // test returns.
        readers.emplace_back([&, reader] {
            const auto& [path, bytes] = files[reader == 0 ? 0 : 2];
            for (int i = 0; i < 40; ++i) {
                auto stream = source->Open(path);
                // A failed open becomes a failed result, so it is counted as a wrong read below
                // and its missing value is never touched.
                const auto read = stream.Ok() ? stream.Value().ReadAll()
                                              : Engine::Result<std::string>(Engine::Failure{});
                wrong[static_cast<size_t>(reader)] += !read.Ok() || read.Value() != bytes;
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong, (std::vector<int>{0, 0}));
}

TEST_F(ArchiveSource, ADamagedArchiveIsRefusedAndADamagedEntryFailsItsRead) {
    const std::string whole = GrimhaldeTest::ReadFile(archive);
    struct Refused {
        std::string name;
        std::string bytes;
    };
    // Four files that must be refused on opening, before any entry is asked for. A ZIP's directory
    // sits at its end, so even one byte cut off the tail has to be noticed.
    for (const Refused& bad : std::vector<Refused>{{"half", whole.substr(0, whole.size() / 2)},
                                                   {"all but the last byte",
                                                    whole.substr(0, whole.size() - 1)},
                                                   {"empty", ""},
                                                   {"text", "scenes/Start.json\n"}}) {
        const std::string file = temp.File("bad.pak");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bad.bytes;
        const auto source = ArchiveAssetSource::OpenFile(file);
        ASSERT_FALSE(source.Ok()) << bad.name;
        EXPECT_NE(source.Error().find("archive '" + file + "'"), std::string::npos)
            << bad.name << ": " << source.Error();
    }
    const auto missing = ArchiveAssetSource::OpenFile(temp.File("nowhere.pak"));
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find(temp.File("nowhere.pak")), std::string::npos);

    // One byte changed inside an entry: that entry's read fails, naming the archive and the
    // entry, and the source remembers the damage; the other entries still read.
    for (const std::string path : {"audio/tone.ogg", "scenes/Start.json"}) {
        const std::string file = Damaged(path);
        const auto source = Open(file);
        // The archive still opens, since its directory is intact; the damage shows only once the
        // entry is read.
        ASSERT_NE(source, nullptr);
        auto stream = source->Open(path);
        // The failure may come from opening the stream or from reading it. Both end up in one
        // result, so the same checks on the message serve either way.
        const auto read =
            stream.Ok() ? stream.Value().ReadAll() : Engine::Result<std::string>(Engine::Failure{
                                                         stream.Error()});
        ASSERT_FALSE(read.Ok()) << path;
        EXPECT_NE(read.Error().find("'" + file + ":" + path + "' could not be read"),
                  std::string::npos)
            << read.Error();
        EXPECT_NE(source->Damage().find(file + ":" + path), std::string::npos) << source->Damage();
        auto other = source->Open("config/Door.json");
        ASSERT_TRUE(other.Ok()) << other.Error();
        EXPECT_TRUE(other.Value().ReadAll().Ok());
    }

    // A deflated entry whose directory record claims gigabytes is refused, not allocated.
    std::string claims = whole;
    const std::string scene = "scenes/Start.json";
    // The second copy of the name belongs to the entry's record in the directory at the end of the
    // archive, where the fixed part before the name is 46 bytes.
    const size_t record = claims.find(scene, claims.find(scene) + 1) - 46;
    // Overwrites the unpacked size at offset 24, lowest byte first: ff ff ff 7f reads as
    // 0x7fffffff, or 2147483647 bytes, for a scene of about 3000.
    for (size_t i = 0; i < 4; ++i) {
        claims[record + 24 + i] = static_cast<char>(i == 3 ? 0x7f : 0xff);
    }
    const std::string huge = temp.File("huge.pak");
    std::ofstream(huge, std::ios::binary) << claims;
    const auto source = ArchiveAssetSource::OpenFile(huge);
    // One false record does not spoil the whole archive: it opens, and the refusal comes when that
    // entry's stream is asked for.
    ASSERT_TRUE(source.Ok()) << source.Error();
    const auto stream = source.Value()->Open(scene);
    ASSERT_FALSE(stream.Ok());
    EXPECT_NE(stream.Error().find(huge + ":" + scene + "' could not be read: the entry is damaged"),
              std::string::npos)
        << stream.Error();
    EXPECT_FALSE(source.Value()->Damage().empty());
}

TEST_F(ArchiveSource, ADatabaseOverTheArchiveCallsAMissingFileADataProblem) {
    Engine::AssetDatabase packed({std::shared_ptr<const Engine::AssetSource>(Open(archive))});
    // The database tidies the path before the lookup: the leading "./" and the doubled slash still
    // find "scenes/Start.json".
    EXPECT_TRUE(packed.Contains("./scenes//Start.json"));
    EXPECT_EQ(packed.ListFiles("config"), std::vector<std::string>{"config/Door.json"});
    auto stream = packed.Open("ui/pixel.png");
    ASSERT_TRUE(stream.Ok()) << stream.Error();
    EXPECT_EQ(stream.Value().Name(), archive + ":ui/pixel.png");
    // Checked before the missing document is asked for, because that request is what sets the
    // problem.
    EXPECT_TRUE(packed.DataProblem().empty());

    // The archive is the whole tree: what the game asks for and it lacks is a data problem.
    Engine::ProblemLog problems;
    EXPECT_EQ(packed.ReadDocument("prefabs/Gone.json", problems, true), nullptr);
    EXPECT_EQ(packed.DataProblem(), "archive '" + archive + "' has no entry 'prefabs/Gone.json'");

    // Loose folders are not: a file may be missing from one and the game goes on.
    Engine::AssetDatabase loose({fs::path(Root())});
    EXPECT_EQ(loose.ReadDocument("prefabs/Gone.json", problems, true), nullptr);
    EXPECT_TRUE(loose.DataProblem().empty());
    // Both databases cover the same tree, so the archive must list just the files that the loose
    // folder does, in the same order.
    EXPECT_EQ(loose.ListFiles(""), packed.ListFiles(""));
}

}  // namespace
