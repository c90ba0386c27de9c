#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFastParser.h"

namespace AssetsTest {
namespace {

// Whatever the quick reader accepts must come out exactly as the library reads it: same
// values, same number types, same handling of repeated keys.
class FastParserAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(FastParserAgrees, WithTheLibrary) {
    const std::string& text = GetParam();
    const std::optional<nlohmann::json> fast = Engine::JsonFastParser::TryParse(text);
    ASSERT_TRUE(fast.has_value()) << text;
    const nlohmann::json library = nlohmann::json::parse(text);
    EXPECT_EQ(*fast, library) << text;
    // operator== compares numbers across types; the dump shows the types apart.
    EXPECT_EQ(fast->dump(), library.dump()) << text;
    const auto sameTypes = [](const nlohmann::json& a, const nlohmann::json& b,
                              auto& self) -> bool {
        if (a.type() != b.type() || a.size() != b.size()) {
            return false;
        }
        if (a.is_structured()) {
            for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
                if (!self(*x, *y, self)) {
                    return false;
                }
            }
        }
        return true;
    };
    EXPECT_TRUE(sameTypes(*fast, library, sameTypes)) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, FastParserAgrees,
    ::testing::Values(
        R"({"name": "Hall", "objects": [{"id": "a", "layer": 3, "active": false, "x": null}]})",
        " \t\r\n[1, -1, 0, -0, 2.5, -0.25, 1e3, 1E-2, 6.02e+23, 18446744073709551615, "
        "18446744073709551616, -9223372036854775808, -9223372036854775809] ",
        R"(["", "plain", "tab\tnew\nline", "\"quoted\" \\ \/", "\b\f\r", "\u00e9\u20AC", )"
        R"("\ud83d\ude00", "caf\u00E9", "déjà vu – ☾ 😀"])",
        R"({"b": 1, "a": 2, "b": 3, "nested": {"deep": [[], {}, [{}], {"k": [true, false]}]}})",
        "{}", "[]", "\"alone\"", "42", "true", "null"));

// What it leaves to the library: every syntax error, and the few well-formed inputs it does
// not take on.
TEST(FastParser, GivesUpOnWhatItDoesNotAccept) {
    for (const std::string& text : std::vector<std::string>{
             "",
             "   ",
             "{",
             "[1,]",
             "{\"a\": 1,}",
             "{\"a\" 1}",
             "{a: 1}",
             "[01]",
             "[1.]",
             "[.5]",
             "[1e]",
             "[-]",
             "[+1]",
             "tru",
             "nul",
             "[1] 2",
             "\"unterminated",
             "\"bad \\x escape\"",
             "\"\\u12\"",
             "\"\\udc00\"",
             "\"\\ud800 alone\"",
             "\"\x01 control\"",
             "\"\xff byte\"",
             "\"\xc0\xaf overlong\"",
             "\"\xed\xa0\x80 surrogate\"",
             "[1e999]",
             "\xef\xbb\xbf{}",
             std::string(600, '[') + std::string(600, ']'),
         }) {
        EXPECT_FALSE(Engine::JsonFastParser::TryParse(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace AssetsTest
