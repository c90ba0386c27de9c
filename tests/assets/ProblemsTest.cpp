/*
 * Checks what is reported when scenes, prefabs, configs or overrides are wrong, and what is still
 * built in spite of it. Most tests write a faulty file into the temporary root, load it through
 * the scene loader or an asset database, and compare the file, object, field and message of the
 * collected problems. A table of single faults covers the scene format, and the tests after it
 * cover whole files: bad syntax, extreme nesting, damaged configs and validation of entire roots.
 * Where a test reuses a path with new contents it makes a new database, since an existing one
 * remembers what it loaded.
 */
#include <cctype>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/assets/AssetPrefetch.h"
#include "engine/assets/AssetValidator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/assets/AssetsFixture.h"

namespace AssetsTest {
namespace {

using Engine::AssetProblem;

// One fault and the problem it must give. The object is a path from the scene root, such as A/B
// for a child, and the field carries the component type in front when it belongs to a component.
struct ProblemCase {
    const char* what;
    std::string objects;  // the scene's "objects" list
    std::string object;   // expected object path
    std::string field;    // expected field
    std::string message;  // expected part of the message
};

class ProblemsTest : public AssetsFixture, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(ProblemsTest, ReportsOneClearProblem) {
    const ProblemCase& c = GetParam();
    temp.Write("scenes/Broken.json", "{\"name\": \"Broken\", \"objects\": [" + c.objects + "]}");
    // Must exist before the load, or the error lines written during it would not be captured.
    Engine::LogCapture log;
    std::vector<AssetProblem> problems;
    Load("scenes/Broken.json", &problems);
    // Exactly one: a single fault must not set off follow-up problems. The first problem is
    // printed when the count is wrong.
    ASSERT_EQ(problems.size(), 1u) << c.what << ": " << ::testing::PrintToString(problems.size())
                                   << (problems.empty() ? "" : " first: " + problems[0].ToString());
    const AssetProblem& problem = problems[0];
    EXPECT_EQ(problem.file, "scenes/Broken.json");
    EXPECT_EQ(problem.object, c.object) << problem.ToString();
    EXPECT_EQ(problem.field, c.field) << problem.ToString();
    // Only a part of the message is compared, so the table can leave out the wording around it.
    EXPECT_NE(problem.message.find(c.message), std::string::npos) << problem.ToString();
    // The same words reach the log as an error line naming file, object and field.
    EXPECT_TRUE(log.Contains("error", "scenes/Broken.json: object '" + c.object + "'"));
    EXPECT_TRUE(log.Contains("error", "field '" + c.field + "'"));
}

// Each row holds a single fault, and its description must stay unique because the test's name is
// made from it. A missing prefab has no object name to report, so its path in angle brackets
// stands in. Ids inside a prefab instance get the instance's id in front: the Door instance with
// id d already owns d.handle, which is why object B clashes with it.
const ProblemCase problemCases[] = {
    {"unknown component type", R"({"name": "A", "components": [{"type": "Flashlite"}]})", "A",
     "Flashlite", "unknown component type 'Flashlite'"},
    {"abstract component type", R"({"name": "A", "components": [{"type": "AbstractPart"}]})", "A",
     "AbstractPart", "cannot be created"},
    {"unknown field",
     R"({"name": "A", "components": [{"type": "TestLamp", "fields": {"_intensty": 2}}]})", "A",
     "TestLamp._intensty", "unknown field of TestLamp"},
    {"wrong value type",
     R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestLamp", "fields": {"_intensity": "bright"}}]}]})",
     "A/B", "TestLamp._intensity", "expected a number"},
    {"wrong enum name",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_state": "Ajar"}}]})", "A",
     "TestDoor._state", "expected one of Closed, Open, Locked"},
    {"wrong list item",
     R"({"name": "A", "components": [{"type": "TestLamp", "fields": {"_pattern": [1, 2]}}]})", "A",
     "TestLamp._pattern", "exactly 3"},
    {"dangling id",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_key": "#nobody"}}]})", "A",
     "TestDoor._key", "no object has the id 'nobody'"},
    {"dangling path",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_linked": ["A", "Cellar/Key"]}}]})",
     "A", "TestDoor._linked", "no object at the path 'Cellar/Key'"},
    {"reference to a missing component",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_lamp": "A"}}]})", "A",
     "TestDoor._lamp", "has no component of the needed kind"},
    {"reference naming an unknown class",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_toggle": {"object": "A", "component": "Lantern"}}}]})",
     "A", "TestDoor._toggle", "unknown component type 'Lantern'"},
    {"missing asset",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_config": "config/Nope.json"}}]})",
     "A", "TestDoor._config", "missing asset 'config/Nope.json'"},
    {"asset of another type",
     R"({"name": "A", "components": [{"type": "TestDoor", "fields": {"_config": "config/DoorOpened.json"}}]})",
     "A", "TestDoor._config", "is a TestChannel, not a TestConfig"},
    {"duplicate id", R"({"id": "x", "name": "A"}, {"id": "x", "name": "B"})", "B", "id",
     "duplicate id 'x', already used by 'A'"},
    {"duplicate id across a prefab instance",
     R"({"prefab": "prefabs/Door.json", "id": "d"}, {"id": "d.handle", "name": "B"})", "B", "id",
     "duplicate id 'd.handle'"},
    {"missing prefab", R"({"prefab": "prefabs/Wardrobe.json"})", "<prefabs/Wardrobe.json>",
     "prefab", "missing prefab"},
    {"override of a missing component",
     R"({"prefab": "prefabs/Door.json", "overrides": {"components": {"TestLamp": {"fields": {}}}}})",
     "Door", "TestLamp", "the prefab has no TestLamp component here"},
    {"override of a missing child",
     R"({"prefab": "prefabs/Door.json", "overrides": {"children": {"Knob": {"name": "K"}}}})",
     "Door", "overrides.children", "no child 'Knob'"},
    {"unknown layer", R"({"name": "A", "layer": "Walls"})", "A", "layer", "expected a layer name"},
    {"unknown object key", R"({"name": "A", "compnents": []})", "A", "compnents", "unknown key"},
    {"bad transform", R"({"name": "A", "transform": {"position": [1, 2]}})", "A",
     "transform.position", "expected a 3-vector"},
    {"transform as a component", R"({"name": "A", "components": [{"type": "Transform"}]})", "A",
     "Transform", "\"transform\" key"},
};

// GoogleTest allows only letters, digits and underscores in these names, so "unknown field"
// becomes unknown_field. Two descriptions that differ only in punctuation would give the same
// name, which it rejects.
INSTANTIATE_TEST_SUITE_P(Kinds, ProblemsTest, ::testing::ValuesIn(problemCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what)) {
                                 // isalnum is undefined for negative values, and a plain char may
                                 // be negative, hence the cast.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

class FileProblemsTest : public AssetsFixture {};

TEST_F(FileProblemsTest, BadJsonNamesLineAndColumn) {
    // The third line has four spaces, then the brace at column 5, the key from 6 to 11 and the
    // value from 14 to 16. The wrong bracket stands at column 18, which is the position expected
    // below.
    temp.Write("scenes/Bad.json", "{\n  \"objects\": [\n    {\"name\": \"A\" ]\n}\n");
    std::vector<AssetProblem> problems;
    Engine::Scene& scene = Load("scenes/Bad.json", &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_EQ(problems[0].column, 18);
    EXPECT_NE(problems[0].ToString().find("scenes/Bad.json:3:18: bad JSON"), std::string::npos)
        << problems[0].ToString();
    // Nothing is built from a file that fails to parse, not even object A, which came before the
    // error.
    EXPECT_TRUE(scene.Objects().empty());
}

// Files nested tens of thousands deep, or with a NUL byte, are refused with the reason before
// any reader walks them (walking one by recursion would run out of stack), whether they come as
// a scene, as a prefab of a scene, or as a configuration asset, and also by the validator and
// the prefetch that read every file up front.
TEST_F(FileProblemsTest, DeepFilesAndNulBytesAreRefusedBeforeAnyReaderWalksThem) {
    const size_t depth = 65000;
    // `before`, then `open` `depth` times, `middle`, `close` `depth` times, then `after`.
    const auto nest = [depth](std::string_view before, std::string_view open,
                              std::string_view middle, char close, std::string_view after) {
        std::string text(before);
        for (size_t i = 0; i < depth; ++i) {
            text.append(open);
        }
        text.append(middle);
        text.append(depth, close);
        text.append(after);
        return text;
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::string deep = "nested more than 512 levels deep";
    std::string nul = R"({"objects": []})";
    // Appended as a single character, since a NUL inside the literal would end the string there.
    // The text before it is 15 bytes long, which gives the offset 15 expected below. Both halves
    // are valid documents, so a reader that stopped at the NUL would wrongly accept the file.
    nul.push_back('\0');
    nul.append(R"({"objects": [{"name": "Hidden"}]})");
    // The nesting is tried as bare arrays, as objects inside a scene's list, and as arrays in a
    // file that declares a known config type, so a declared type does not get a file past the
    // depth check.
    const std::vector<Case> cases = {
        {nest("", "[", "", ']', ""), deep},
        {nest(R"({"objects": [)", R"({"a":)", "1", '}', "]}"), deep},
        {nest(R"({"type": "TestConfig", "objects": [)", "[", "", ']', "]}"), deep},
        {nul, "a NUL byte at offset 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The same text goes into each folder, so one case covers all the ways a file can be read.
        temp.Write("scenes/Deep.json", c.text);
        temp.Write("prefabs/Deep.json", c.text);
        temp.Write("config/Deep.json", c.text);
        temp.Write("scenes/UsesDeep.json", R"({"objects": [{"prefab": "prefabs/Deep.json"}]})");
        // The files are overwritten for each case, and a database kept from the last one would
        // answer from memory.
        Engine::AssetDatabase fresh({temp.Path(), FixtureRoot()});
        Engine::SceneLoader reader(fresh);
        for (const std::string scene : {"scenes/Deep.json", "scenes/UsesDeep.json"}) {
            std::vector<AssetProblem> problems;
            Engine::Scene& built = reader.CreateScene(world, scene, &problems);
            ASSERT_FALSE(problems.empty()) << scene;
            EXPECT_NE(problems[0].message.find(c.reason), std::string::npos)
                << problems[0].ToString();
            // For UsesDeep the scene file itself is valid; its only object is the refused prefab,
            // so the scene stays empty too.
            EXPECT_TRUE(built.Objects().empty()) << scene;
        }
        Engine::ProblemLog log;
        // The stem Deep names no config class, so there are no defaults to fall back on and the
        // load gives nullptr.
        EXPECT_EQ(fresh.Load("config/Deep.json", log), nullptr);
        ASSERT_FALSE(log.Empty());
        EXPECT_NE(log.Problems()[0].message.find(c.reason), std::string::npos)
            << log.Problems()[0].ToString();
        size_t refused = 0;
        for (const AssetProblem& problem : Engine::ValidateAll({temp.Path(), FixtureRoot()})) {
            refused += problem.message.find(c.reason) != std::string::npos ? 1 : 0;
        }
        // One refusal for each of the three copies; the scene that uses the prefab may add
        // another.
        EXPECT_GE(refused, 3u);
        Engine::AssetPrefetch prefetch(world, fresh, {"scenes/Deep.json", "scenes/UsesDeep.json"});
        // There is nothing to compare here: the check is that the prefetch reaches its end without
        // running out of stack.
        while (prefetch.Advance()) {
        }
    }
}

// A configuration file damaged in any way becomes its class's defaults, with the overrides
// still applied on top: a damaged file must not undo a setting such as a test's own address.
TEST_F(FileProblemsTest, ADamagedConfigurationFileGivesItsDefaultsWithTheOverridesOnTop) {
    std::string nul = R"({"type": "TestConfig", "fields": {"_count": 9}})";
    // Offset 10 is just after the opening quote of the type's value, so the NUL lands inside the
    // string, in front of TestConfig.
    nul.insert(10, 1, '\0');
    // Some entries are not JSON at all, others parse but are no object, or lack a usable type.
    // Several carry a count of 9 that must not leak into the result.
    const std::vector<std::string> damaged = {
        "",
        "{\"type\": ",
        "[1, 2]",
        "null",
        R"({"fields": {"_count": 9}})",
        R"({"type": "NoSuchConfig", "fields": {"_count": 9}})",
        R"({"type": 7})",
        nul,
        std::string(20000, '[') + std::string(20000, ']'),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 60));
        // Both copies hold the same text and differ only in their stem, which is what selects the
        // class whose defaults are used.
        temp.Write("config/TestConfig.json", text);
        temp.Write("config/Renamed.json", text);
        // The fixtures are left out, so no other root can supply a sound file in place of the
        // damaged one.
        Engine::AssetDatabase fresh({temp.Path()});
        ASSERT_TRUE(fresh.SetOverride("TestConfig._label", "\"from the command line\""));
        Engine::ProblemLog log;
        const auto config =
            std::dynamic_pointer_cast<TestConfig>(fresh.Load("config/TestConfig.json", log));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->_label, "from the command line");
        EXPECT_EQ(config->_count, 3) << "the defaults, not a part of the damaged file";
        EXPECT_EQ(config->loadedCalls, 1);
        ASSERT_FALSE(log.Empty());
        // The notice about the defaults comes last, after whatever problem caused it.
        EXPECT_EQ(log.Problems().back().file, "config/TestConfig.json");
        EXPECT_NE(log.Problems().back().message.find("TestConfig's defaults are used"),
                  std::string::npos)
            << log.Problems().back().ToString();
        // An override applied to the defaults counts as used, just as one applied to a file's
        // values does.
        EXPECT_TRUE(fresh.UnusedOverrides().empty());
        // Named after no class, a damaged file still cannot be told from any other.
        EXPECT_EQ(fresh.Load("config/Renamed.json", log), nullptr);
    }
}

// An override must name an asset (a configuration class or a configuration file) and one of
// its fields; anything else is refused before any loading.
TEST_F(FileProblemsTest, OverridesThatCanReachNothingAreNamed) {
    // One target uses a class name and the other a file stem. DoorConfig._label is given the
    // number 1 and still passes, since CheckOverrides looks at the names and leaves the value to
    // the load.
    for (const char* target : {"TestConfig._count", "DoorConfig._label"}) {
        Engine::AssetDatabase fresh({FixtureRoot()});
        ASSERT_TRUE(fresh.SetOverride(target, "1"));
        EXPECT_TRUE(fresh.CheckOverrides().empty()) << target;
    }
    struct Case {
        const char* target;
        const char* error;
    };
    // A file stem is resolved to its class first, so the wrong field of DoorConfig is reported
    // against TestConfig. Door is a prefab and TestLamp a component, neither of which an override
    // can reach.
    for (const Case& c : {Case{"TestConfg._count", "'TestConfg' is neither a configuration"},
                          Case{"TestConfig._cuont", "TestConfig has no field '_cuont'"},
                          Case{"DoorConfig._cuont", "TestConfig has no field '_cuont'"},
                          Case{"Door._count", "'Door' is neither a configuration"},
                          Case{"TestLamp._on", "'TestLamp' is neither a configuration"}}) {
        Engine::AssetDatabase fresh({FixtureRoot()});
        // SetOverride looks only at the form of the target, so these misspelled names are accepted
        // here and found by CheckOverrides.
        ASSERT_TRUE(fresh.SetOverride(c.target, "1"));
        const std::vector<std::string> errors = fresh.CheckOverrides();
        ASSERT_EQ(errors.size(), 1u) << c.target;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST_F(FileProblemsTest, ReportsEveryProblemAndBuildsTheRest) {
    temp.Write("scenes/Many.json", R"({"objects": [
        {"name": "A", "layer": true, "components": [{"type": "Nope"}, {"type": "TestLamp", "fields": {"_on": 1}}]},
        {"name": "B", "components": [{"type": "TestDoor", "fields": {"_key": "#gone", "_hits": 4}}]}
    ]})");
    std::vector<AssetProblem> problems;
    Engine::Scene& scene = Load("scenes/Many.json", &problems);
    // The four are the layer given as true, the unknown type Nope, the number given for _on, and
    // the dangling id #gone.
    EXPECT_EQ(problems.size(), 4u);
    ASSERT_NE(scene.FindByPath("B"), nullptr);
    // The bad reference in _key does not stop the fields after it from being set.
    EXPECT_EQ(scene.FindByPath("B")->GetComponent<TestDoor>()->_hits, 4);
    // The lamp exists although the component listed before it could not be created and one of its
    // own fields was refused.
    EXPECT_NE(scene.FindByPath("A")->GetComponent<TestLamp>(), nullptr);
}

TEST_F(FileProblemsTest, ConfigurationAssetProblemsNameTheAssetFile) {
    temp.Write("config/Broken.json",
               R"({"type": "TestConfig", "fields": {"_speed": "fast", "_sped": 1, "_count": 9}})");
    temp.Write("config/Unknown.json", R"({"type": "NoConfig", "fields": {}})");
    Engine::ProblemLog log;
    auto broken = std::dynamic_pointer_cast<TestConfig>(assets.Load("config/Broken.json", log));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->_count, 9);
    // A value of the wrong kind leaves the field at its starting 2.5, while the valid count beside
    // it is taken.
    EXPECT_FLOAT_EQ(broken->_speed, 2.5f);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Problems()[0].file, "config/Broken.json");
    // Unknown field names are reported ahead of bad values, although _speed comes first in the
    // file.
    EXPECT_EQ(log.Problems()[0].field, "_sped");
    EXPECT_EQ(log.Problems()[1].field, "_speed");
    EXPECT_EQ(assets.Load("config/Unknown.json", log), nullptr);
    // The log still holds the two problems of the first file, so the newest one is read from the
    // back.
    EXPECT_NE(log.Problems().back().message.find("unknown asset type 'NoConfig'"),
              std::string::npos);
}

// Other tests count problems exactly with the fixtures as second root, so a fault in a fixture
// file would upset them too.
TEST_F(FileProblemsTest, ValidationOfTheFixturesFindsNothing) {
    EXPECT_TRUE(Engine::ValidateAll({FixtureRoot()}).empty());
}

TEST_F(FileProblemsTest, ValidationLoadsEverySceneConfigAndPrefab) {
    temp.Write("scenes/A.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    temp.Write("prefabs/P.json",
               R"({"name": "P", "components": [{"type": "TestLamp", "fields": {"_x": 1}}]})");
    // The count is a whole number, so 1.5 is refused even though it is numeric.
    temp.Write("config/C.json", R"({"type": "TestConfig", "fields": {"_count": 1.5}})");
    // Lies one folder deeper, to show that validation descends into subfolders.
    temp.Write("config/sub/D.json", "{\"type\": ");
    const std::vector<AssetProblem> problems = Engine::ValidateAll({temp.Path(), FixtureRoot()});
    std::vector<std::string> files;
    for (const AssetProblem& problem : problems) {
        files.push_back(problem.file);
    }
    // Configs come first, then scenes, then prefabs. A file is listed once per problem, so this
    // also proves that each has exactly one and that the fixtures add none.
    EXPECT_EQ(files, (std::vector<std::string>{"config/C.json", "config/sub/D.json",
                                               "scenes/A.json", "prefabs/P.json"}));
}

}  // namespace
}  // namespace AssetsTest
