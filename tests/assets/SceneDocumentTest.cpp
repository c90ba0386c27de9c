/*
 * Holds SceneDocument to the behaviour of nlohmann::json by reading the same text with both and
 * comparing the results. Valid texts are parsed by each, then walked together from the root by a
 * recursive helper that names the place of a mismatch with a path such as $.nested.deep[0]. Broken
 * texts must give no document and a single problem equal to the one Engine::JsonDocument reports.
 * The last test builds the document from an nlohmann value instead of from text and uses the same
 * walk.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/SceneDocument.h"

namespace AssetsTest {
namespace {

using Engine::SceneDocument;

// Walks the light document beside the library's reading of the same text: same kinds, keys in
// the same order, same strings, and every value handed on reads as the library reads it.
void ExpectSame(SceneDocument::Value value, const nlohmann::json& library, const std::string& at) {
    EXPECT_STREQ(value.TypeName(), library.type_name()) << at;
    // The library calls integers and floating numbers alike "number", so the dumps are what tell
    // 1000 from the 1000.0 that 1e3 becomes.
    EXPECT_EQ(value.ToJson().dump(), library.dump()) << at;
    if (library.is_object()) {
        // The library keeps an object's keys sorted and lets the last duplicate win. The text with
        // "b" given as 1 and later as 3 thus has to yield five members, "", a, ab, b and nested,
        // with b equal to 3.
        ASSERT_EQ(value.Size(), library.size()) << at;
        size_t i = 0;
        for (const auto& [key, item] : library.items()) {
            EXPECT_EQ(value.KeyAt(i), key) << at;
            ExpectSame(value.At(i), item, at + "." + key);
            const SceneDocument::Value found = value.Find(key);
            ASSERT_TRUE(found) << at << "." << key;
            EXPECT_EQ(found.ToJson(), item) << at << "." << key;
            ++i;
        }
        EXPECT_FALSE(value.Find("~absent~")) << at;
    } else if (library.is_array()) {
        ASSERT_EQ(value.Size(), library.size()) << at;
        for (size_t i = 0; i < library.size(); ++i) {
            ExpectSame(value.At(i), library[i], at + "[" + std::to_string(i) + "]");
        }
    } else if (library.is_string()) {
        EXPECT_EQ(value.String(), library.get<std::string>()) << at;
    } else if (library.is_boolean()) {
        EXPECT_EQ(value.Bool(), library.get<bool>()) << at;
    } else if (library.is_number()) {
        // Exact equality is meant: both sides must round to the same float, also for
        // 18446744073709551616, which no 64-bit integer holds, and 1e-999, which underflows to
        // zero.
        float number = 0.0f;
        ASSERT_TRUE(value.Float(number)) << at;
        EXPECT_EQ(number, library.get<float>()) << at;
    }
}

class SceneDocumentAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneDocumentAgrees, WithTheLibrary) {
    const std::string& text = GetParam();
    Engine::ProblemLog problems;
    const auto document = SceneDocument::Parse(text, "scenes/T.json", problems);
    ASSERT_NE(document, nullptr) << text;
    EXPECT_TRUE(problems.Empty());
    ExpectSame(document->Root(), nlohmann::json::parse(text), "$");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, SceneDocumentAgrees,
    ::testing::Values(
        R"({"name": "Hall", "objects": [{"id": "a", "layer": 3, "active": false, "x": null}]})",
        R"({"b": 1, "a": 2, "b": 3, "ab": 4, "": 5, "nested": {"deep": [[], {}, [{}],
            {"k": [true, false]}]}})",
        R"({"z\u0041": 1, "zA": 2, "e\u00e9": "caf\u00E9 \"q\" \\ \/ \t", "é": "déjà vu"})",
        R"(["tab\tnew\nline", "\b\f\r", "\ud83d\ude00", "\u20AC", "☾ 😀"])",
        " \t\r\n[1, -1, 0, -0, 2.5, -0.25, 1e3, 1E-2, 6.02e+23, 18446744073709551615, "
        "18446744073709551616, -9223372036854775808, -9223372036854775809, 1e-999] ",
        "\xef\xbb\xbf{\"bom\": [1]}", "{}", "[]", "\"alone\"", "42", "true", "null"));

// A syntax error reads exactly as the library words it, with its line and column.
TEST(SceneDocument, ReportsSyntaxErrorsAsTheLibraryDoes) {
    for (const std::string& text :
         std::vector<std::string>{"", "{", "{\n  \"a\": [1,]\n}", "{\"a\" 1}", "[01]", "\"\\x\"",
                                  "\"\xff\"", "[1] 2", "{\"a\": tru}", "[1e999]"}) {
        Engine::ProblemLog expected;
        EXPECT_FALSE(Engine::JsonDocument::Parse(text, "scenes/T.json", expected).has_value());
        Engine::ProblemLog problems;
        EXPECT_EQ(SceneDocument::Parse(text, "scenes/T.json", problems), nullptr) << text;
        // Each log must hold its one problem before index 0 is read below; ASSERT ends the test
        // otherwise.
        ASSERT_EQ(problems.Count(), 1u) << text;
        ASSERT_EQ(expected.Count(), 1u) << text;
        const Engine::AssetProblem& got = problems.Problems()[0];
        const Engine::AssetProblem& want = expected.Problems()[0];
        EXPECT_EQ(got.file, want.file);
        EXPECT_EQ(got.line, want.line) << text;
        EXPECT_EQ(got.column, want.column) << text;
        EXPECT_EQ(got.message, want.message) << text;
    }
}

TEST(SceneDocument, MadeFromALibraryValue) {
    // A braced list of pairs that start with a string becomes an object in nlohmann::json. The
    // quote in the id checks that a character needing an escape in JSON text survives.
    const nlohmann::json value = {{"prefab", "prefabs/Door.json"}, {"id", "door\"1"}};
    const auto document = SceneDocument::FromJson(value);
    ExpectSame(document->Root(), value, "$");
}

}  // namespace
}  // namespace AssetsTest
