// The JSON save reader keeps its promise: what it builds never takes more than the budget (16
// times the file), whatever the file's shape, and it reads valid files as the library does.
#include <malloc.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "toolkit/SaveLoad/BudgetedJsonReader.h"
#include "toolkit/SaveLoad/DecodeBudget.h"

namespace {

using Quillmere::Toolwright::SaveLoad::BudgetedJsonReader;
using Quillmere::Toolwright::SaveLoad::DecodeBudget;

// `open`, then `item` `count` times separated by commas (each with its index when `indexed`),
// then `close`.
std::string Repeat(const std::string& open, const std::function<std::string(int)>& item, int count,
                   const std::string& close) {
    // Commas go before each item except the first, so a count of 0 gives `open` followed directly
    // by `close`. With "[", an item "1", a count of 3 and "]" the text is [1,1,1].
    std::string text = open;
    for (int i = 0; i < count; ++i) {
        text.append(i == 0 ? "" : ",").append(item(i));
    }
    return text.append(close);
}

// Reads glibc's figure for the space in use in malloc's arenas, so subtracting two readings gives
// what stayed allocated between them.
size_t HeapInUse() {
    return mallinfo2().uordblks;
}

TEST(BudgetedJsonReaderTest, WhatItBuildsStaysWithinTheBudgetForEveryShape) {
    struct Shape {
        const char* name;
        std::string text;
    };
    // Longer items get a smaller count, which keeps the texts between about 390,000 and 1,000,000
    // characters.
    const int n = 200000;
    const std::vector<Shape> shapes = {
        {"nulls", Repeat(
                      "[", [](int) { return "null"; }, n, "]")},
        {"digits", Repeat(
                       "[", [](int i) { return std::to_string(i % 10); }, n, "]")},
        {"empty strings", Repeat(
                              "[", [](int) { return "\"\""; }, n, "]")},
        {"long strings",
         Repeat(
             "[", [](int) { return "\"" + std::string(40, 'x') + "\""; }, n / 10, "]")},
        {"empty lists", Repeat(
                            "[", [](int) { return "[]"; }, n, "]")},
        {"nested lists", Repeat(
                             "[", [](int) { return "[[[[]]]]"; }, n / 4, "]")},
        {"empty records", Repeat(
                              "[", [](int) { return "{}"; }, n, "]")},
        {"small records",
         Repeat(
             "[", [](int i) { return "{\"a\":" + std::to_string(i) + "}"; }, n / 4, "]")},
        {"many keys",
         Repeat(
             "{", [](int i) { return "\"k" + std::to_string(i) + "\":0"; }, n / 4, "}")},
        {"long keys",
         Repeat(
             "{", [](int i) { return "\"" + std::string(30, 'k') + std::to_string(i) + "\":1"; },
             n / 20, "}")},
    };
    size_t refused = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        DecodeBudget budget(shape.text.size());
        std::string error;
        // Taken once the text, the budget and `error` exist, so they stay out of the difference.
        // `read` is still alive at the second reading, so the tree it holds is counted.
        const size_t before = HeapInUse();
        std::optional<nlohmann::json> read = BudgetedJsonReader::Read(shape.text, budget, error);
        const size_t used = HeapInUse() - before;
        if (!read) {
            // A shape may be refused, but only for its cost: another error here would mean that
            // valid JSON was misread.
            EXPECT_EQ(error, DecodeBudget::Refusal);
            ++refused;
            continue;
        }
        // The digits text has 400,001 characters, so at 16 bytes each it may take 6,400,016.
        EXPECT_LE(used, DecodeBudget::BytesPerFileByte * shape.text.size())
            << used << " bytes for a file of " << shape.text.size();
        // The library parses only after the measurement, so its own tree does not count towards
        // `used`.
        EXPECT_EQ(*read, nlohmann::json::parse(shape.text));
    }
    // An empty string is three characters with its comma, which allows it 48 bytes. The lower
    // bound proves that the limit is really met by some shapes.
    EXPECT_GE(refused, 3u) << "empty strings, lists and records cost more than 16 times their text";
}

TEST(BudgetedJsonReaderTest, ValidFilesReadAsTheLibraryReadsThemAndTheRestAreRefused) {
    for (
        const char* text :
        {R"({"Type": "T", "Record": {"b": [1, -2, 3.5, 1e3, 18446744073709551615, true, null]}})",
         R"({"a": 1, "a": 2, "z": {"\u00e9": "caf\u00e9 \"q\"", "e": []}, "l": [[], [{}], [1, [2, [3]]]]})",
         R"([1, "two", [3, [4, [5]]], {"six": [7, {}]}])", "\"alone\"", "42", "[]", "{}",
         "\xef\xbb\xbf[1]"}) {
        DecodeBudget budget(std::string_view(text).size());
        std::string error;
        const std::optional<nlohmann::json> read = BudgetedJsonReader::Read(text, budget, error);
        ASSERT_TRUE(read.has_value()) << text << ": " << error;
        // Dumps are compared because the library's == holds 1 and 1.0 equal, while their texts
        // differ. The key given twice must end with its last value, 2.
        EXPECT_EQ(read->dump(), nlohmann::json::parse(text).dump()) << text;
    }
    std::string nul = "[1, 2]";
    // Inserted afterwards because a std::string built from a plain literal would end at the NUL.
    // It lands between the comma and the space.
    nul.insert(3, 1, '\0');
    // The brackets balance, so the 65 levels and not the syntax must get this refused.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    // The items are std::string and not const char*, so the text with the NUL keeps its full
    // length.
    for (const std::string& text :
         {std::string("[1, 2,]"), std::string("{\"a\" 1}"), std::string("[1] 2"), nul, deep,
          std::string("[\"\xc0\xaf\"]"), std::string("[1e999]")}) {
        DecodeBudget budget(text.size());
        std::string error;
        EXPECT_FALSE(BudgetedJsonReader::Read(text, budget, error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
