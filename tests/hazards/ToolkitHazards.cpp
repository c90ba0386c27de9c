// g++ 12 reports a false -Wrestrict inside std::string concatenation at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

// The toolkit's save-load service under damaged files and hostile values.
#include "tests/hazards/ToolkitHazards.h"

#include "tests/hazards/CaseFiles.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "tests/hazards/Mutations.h"
#include "tests/support/TextFile.h"
#include "toolkit/SaveLoad/BinaryDataReadWrite.h"
#include "toolkit/SaveLoad/BinaryRecordFormatter.h"
#include "toolkit/SaveLoad/JsonDataReadWrite.h"

using GrimhaldeTest::WriteFile;

namespace Hazards {
namespace {

using namespace Quillmere::Toolwright::SaveLoad;

// A record inside a record, with a list and a map, so nested values go through both formats as
// well.
struct Stash {
    std::vector<std::string> Names;
    std::map<std::string, int> Counts;
    bool operator==(const Stash&) const = default;
    // Every field has to be listed here. One left out would not be written, would come back as its
    // default, and would make the comparison after a second read fail.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Stash, Names, Counts)
};

// The record saved and read back by the cases. Its fields cover signed and unsigned whole numbers
// of several widths, both floating-point types, a bool, text and nested lists, so a value of the
// wrong kind or range has a field to hit.
struct Progress {
    int Level = 0;
    uint32_t Coins = 0;
    uint8_t Lives = 0;
    float Health = 0.0f;
    double Time = 0.0;
    bool Alive = false;
    int64_t Score = 0;
    uint64_t Seed = 0;
    std::string Name;
    std::vector<int> Checkpoints;
    std::vector<Stash> Stashes;
    bool operator==(const Progress&) const = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, Level, Coins, Lives, Health, Time, Alive, Score, Seed,
                                   Name, Checkpoints, Stashes)
};

// Draws an ordinary record with values that fit their fields: Level runs from -50 to 49, Lives
// from 0 to 3, and the lists may be empty.
Progress RandomProgress(std::mt19937_64& random) {
    Progress p;
    p.Level = static_cast<int>(random() % 100) - 50;
    p.Coins = static_cast<uint32_t>(random());
    p.Lives = static_cast<uint8_t>(random() % 4);
    p.Health = static_cast<float>(random() % 1000) / 10.0f;
    // Sevenths mostly have no exact binary form, so the double needs all its digits to come back
    // equal.
    p.Time = static_cast<double>(random() % 100000) / 7.0;
    p.Alive = random() % 2;
    p.Score = static_cast<int64_t>(random());
    // The full 64 bits. About half of these values are above the largest int64, so a reader that
    // goes through a signed number or a double would show.
    p.Seed = random();
    p.Name = std::string(random() % 20, 'n');
    for (int i = static_cast<int>(random() % 8); i > 0; --i) {
        p.Checkpoints.push_back(static_cast<int>(random() % 1000));
    }
    for (int i = static_cast<int>(random() % 3); i > 0; --i) {
        p.Stashes.push_back(
            {{"Key", "Piece"}, {{"Key", 1}, {"Piece", static_cast<int>(random() % 5)}}});
    }
    return p;
}

// A value the file format holds but the record may not: hostile numbers, wrong kinds, shapes.
nlohmann::json HostileValue(std::mt19937_64& random, int depth) {
    // Cases 0 to 5 are plain values, 6 to 8 lists and records. Beyond depth 6 the draw stops at 5,
    // which ends the recursion: at most seven containers lie inside one another.
    switch (random() % (depth > 6 ? 6 : 9)) {
        case 0:
            return nullptr;
        case 1:
            return random() % 2 == 0;
        case 2:
            return static_cast<int64_t>(random());
        case 3:
            return random();
        case 4: {
            // Picked for the fields' limits: 1.9 and -0.5 are not whole, 3e9 is above the largest
            // int but fits 32 unsigned bits, 1e39 is above the largest float, and 2.0 is a whole
            // number stored as a floating one.
            const double values[] = {1e300, -1e300, 1.9, -0.5, 3e9, 2.0, 1e39, -0.0};
            return values[random() % 8];
        }
        case 5:
            return std::string(random() % 40, 's');
        case 6:
        case 7: {
            nlohmann::json list = nlohmann::json::array();
            for (int i = static_cast<int>(random() % 6); i > 0; --i) {
                list.push_back(HostileValue(random, depth + 1));
            }
            return list;
        }
        default: {
            nlohmann::json record = nlohmann::json::object();
            for (int i = static_cast<int>(random() % 6); i > 0; --i) {
                // Just eight different keys, so a later draw may replace an earlier one and the
                // record can end up with fewer entries than the loop has turns.
                record["k" + std::to_string(random() % 8)] = HostileValue(random, depth + 1);
            }
            return record;
        }
    }
}

// The record's own tree with one value swapped for a hostile one.
nlohmann::json HostileRecord(std::mt19937_64& random) {
    nlohmann::json tree = RandomProgress(random);
    // These must match the field names of Progress, or the swap below would add an unknown field
    // and leave the real one intact. The 11 used there is the number of entries.
    const char* keys[] = {"Level", "Coins", "Lives", "Health",      "Time",   "Alive",
                          "Score", "Seed",  "Name",  "Checkpoints", "Stashes"};
    // One or two swaps; both may fall on the same field, and the second then wins.
    for (int i = 1 + static_cast<int>(random() % 2); i > 0; --i) {
        tree[keys[random() % 11]] = HostileValue(random, 0);
    }
    return tree;
}

}  // namespace

// Puts a bad file in the place of a slot, written by one of the two backends or by hand, and reads
// it. Whatever record comes back must survive being written and read once more.
CaseOutcome MutatedToolkitSave(std::mt19937_64& random, long) {
    const std::string folder = MakeCaseFolder();
    // Comes before the backend is made and asked for its path, so that the files land in the case
    // folder.
    Engine::Application::SetPersistentDataPath(folder);
    const bool binary = random() % 2 == 0;
    std::unique_ptr<LocalDataReadWrite> backend;
    if (binary) {
        backend = std::make_unique<BinaryDataReadWrite>("Saves");
    } else {
        backend = std::make_unique<JsonDataReadWrite>("Saves");
    }
    const std::string path = backend->FilePathOf("slot");
    // Files put together by hand carry the type name the backend expects, so that the reader gets
    // past it and reaches the record itself.
    const std::string typeName = SaveRecordTraits<Progress>::TypeName();
    const unsigned kind = static_cast<unsigned>(random() % 10);
    if (kind < 4) {
        // Damaged bytes of a good file.
        backend->WriteData("slot", RandomProgress(random));
        WriteFile(path, MutateBytes(ReadFile(path), random, 64 * 1024));
    } else if (kind < 9) {
        // An intact file holding values the record cannot take.
        const nlohmann::json tree = HostileRecord(random);
        if (binary) {
            std::string error;
            // The formatter may refuse a hostile tree. An empty file then takes its place, which
            // is still a damaged save to read.
            const auto bytes = BinaryRecordFormatter().Serialize(typeName, tree, error);
            WriteFile(path, bytes ? std::string(reinterpret_cast<const char*>(bytes->data()),
                                                bytes->size())
                                  : std::string());
        } else {
            WriteFile(path, nlohmann::json{{"Type", typeName}, {"Record", tree}}.dump(
                                -1, ' ', false, nlohmann::json::error_handler_t::replace));
        }
    } else if (binary) {
        // A list of nulls: a few bytes each in the file, a value slot each in memory.
        const nlohmann::json nulls(std::vector<std::nullptr_t>(60000, nullptr));
        std::string error;
        const auto bytes = BinaryRecordFormatter().Serialize(typeName, nulls, error);
        WriteFile(path, std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    } else {
        // A large file of the shapes that cost the most in memory per byte of text.
        const char* items[] = {"null", "\"\"", "[]", "{}", "[[[[]]]]", "{\"k\":{}}"};
        const std::string item = items[random() % 6];
        // From 2 to 8 MiB of text.
        const size_t bytes = (2 + random() % 7) * 1024 * 1024;
        std::string text = R"({"Type": ")" + typeName + R"(", "Record": [)";
        while (text.size() < bytes) {
            text.append(item).append(",");
        }
        // The last item goes in without a comma, so the text is valid JSON and the reader has to
        // build the whole list, although the record is not a list.
        text.append(item).append("]}");
        WriteFile(path, text);
    }
    CaseOutcome outcome = CaseOutcome::Fine;
    const Progress read = backend->ReadData<Progress>("slot");
    // A file that yields no values leaves a default record, and there is nothing to compare then.
    // Any other result was taken from the file and has to come back equal.
    if (!(read == Progress{})) {
        backend->WriteData("slot", read);
        if (!(backend->ReadData<Progress>("slot") == read)) {
            outcome = CaseOutcome::WrongResult;
        }
    }
    RemoveFolder(folder);
    return outcome;
}

// Feeds the text in twice: as the whole file, and then as the record inside a valid wrapper.
// Without the second form, most texts would be turned away for their missing type and never reach
// the record's own reader. The folder belongs to the caller, which removes it.
CaseOutcome ToolkitJsonFile(const std::string& folder, const std::string& text) {
    Engine::Application::SetPersistentDataPath(folder);
    JsonDataReadWrite backend("Saves");
    const std::string path = backend.FilePathOf("slot");
    WriteFile(path, text);
    (void)backend.ReadData<Progress>("slot");
    WriteFile(path, R"({"Type": ")" + SaveRecordTraits<Progress>::TypeName() + R"(", "Record": )" +
                        text + "}");
    (void)backend.ReadData<Progress>("slot");
    // The records read are not compared with anything; getting this far without a crash or an
    // exception is the test.
    return CaseOutcome::Fine;
}

}  // namespace Hazards
