/*
 * Feeds the scene loader hundreds of randomly damaged files and checks that it still returns a
 * scene that can be dumped and stepped. Each round damages one valid file and writes it to a
 * temporary root that is searched before the fixtures, so the copy hides its original while the
 * other files stay whole. Hall is loaded every time, whichever file was changed.
 */
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/assets/SceneWriter.h"
#include "engine/core/Scene.h"
#include "tests/assets/AssetsFixture.h"
#include "tests/support/TextFile.h"

using GrimhaldeTest::ReadFile;

namespace AssetsTest {
namespace {

// Collects pointers into the document itself, parents before children. Changing a node can free
// those below it, so a caller may edit one node and must then drop the list.
void CollectNodes(nlohmann::json& node, std::vector<nlohmann::json*>& nodes) {
    nodes.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) {
            CollectNodes(child, nodes);
        }
    }
}

nlohmann::json RandomValue(std::mt19937& random) {
    switch (random() % 9) {
        case 0:
            return nullptr;
        case 1:
            return true;
        case 2:
            return static_cast<int>(random() % 200) - 100;
        case 3:
            return 1e30;
        case 4:
            return "#door1";
        case 5:
            return "Hall/Nowhere";
        case 6:
            return nlohmann::json::array({1, "x", nullptr});
        case 7:
            return nlohmann::json::object({{"object", 3}, {"component", "TestDoor"}});
        default:
            return "";
    }
}

// One change to a valid file: cut it short, flip one byte, drop a key, or put a value of
// another kind in place of one.
std::string Mutate(const std::string& text, std::mt19937& random) {
    const unsigned kind = random() % 4;
    if (kind == 0) {
        // Keeps between 0 and size - 1 bytes, so at least one is lost; the text must not be empty,
        // or the remainder would divide by zero.
        return text.substr(0, random() % text.size());
    }
    if (kind == 1) {
        std::string changed = text;
        // The string has 11 characters, so its closing NUL is never picked. A byte may be replaced
        // by itself, which leaves the file valid.
        changed[random() % changed.size()] = "{}[]\",:0a#/"[random() % 11];
        return changed;
    }
    nlohmann::json document = nlohmann::json::parse(text);
    std::vector<nlohmann::json*> nodes;
    CollectNodes(document, nodes);
    nlohmann::json& node = *nodes[random() % nodes.size()];
    // A node with no key to drop falls through to the replacement below, which also keeps the
    // remainder from dividing by zero.
    if (kind == 2 && node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, random() % node.size());
        node.erase(it.key());
    } else {
        node = RandomValue(random);
    }
    return document.dump();
}

class MutationTest : public AssetsFixture {};

TEST_F(MutationTest, MutatedFilesNeverCrashTheLoader) {
    const std::vector<std::string> files = {"scenes/Hall.json", "prefabs/Door.json",
                                            "prefabs/DoubleDoor.json", "config/DoorConfig.json"};
    std::vector<std::string> originals;
    for (const std::string& file : files) {
        originals.push_back(ReadFile(FixtureRoot() / file));
    }
    // The fixed seed repeats the same mutations on each run, so a failing round can be reproduced.
    std::mt19937 random(20240611u);
    // The log level is shared by the whole process, so it is put back after the loop for the tests
    // that follow.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    size_t problems = 0;
    for (int round = 0; round < 400; ++round) {
        TempRoot root;
        const size_t pick = random() % files.size();
        root.Write(files[pick], Mutate(originals[pick], random));
        // A fresh database and world each round: nothing cached from an earlier mutation.
        Engine::World scratch;
        Engine::AssetDatabase database({root.Path(), FixtureRoot()});
        Engine::SceneLoader mutatedLoader(database);
        std::vector<Engine::AssetProblem> found;
        Engine::Scene& scene = mutatedLoader.CreateScene(scratch, "scenes/Hall.json", &found);
        problems += found.size();
        const nlohmann::json dump = Engine::SceneWriter::Dump(scene);
        EXPECT_TRUE(dump.contains("objects"));
        scratch.Step(0.016f);
    }
    spdlog::set_level(level);
    // The sum is checked and not each round, because some mutations change nothing that matters.
    EXPECT_GT(problems, 200u);  // the mutations were noticed, not silently taken
}

}  // namespace
}  // namespace AssetsTest
