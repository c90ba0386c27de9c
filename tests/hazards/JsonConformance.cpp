/*
 * Builds one table of named JSON texts and hands out a reference to it. Most short texts are
 * written out as literals, while long, repetitive or NUL-holding ones are put together by small
 * helpers as the table is filled. The table is built in full on the first call and kept until the
 * program ends, so callers may hold references into it. The prefix of a case's name carries the
 * expected verdict, so a renamed case can change what is expected of it.
 */
#include "tests/hazards/JsonConformance.h"

namespace Hazards {
namespace {

// Repeats `open` and `close` equally often around `middle`. An empty `close` leaves every level
// open, as the unclosed case needs; depth 0 gives just `middle`.
std::string Nest(const std::string& open, const std::string& middle, const std::string& close,
                 size_t depth) {
    std::string text;
    // The exact final size, so even the deepest text is allocated once. With "[" and "]" at depth
    // 1000 that is 2000 bytes.
    text.reserve(depth * (open.size() + close.size()) + middle.size());
    for (size_t i = 0; i < depth; ++i) {
        text.append(open);
    }
    text.append(middle);
    for (size_t i = 0; i < depth; ++i) {
        text.append(close);
    }
    return text;
}

// Puts one raw byte between two pieces. It exists for NUL: a literal turned into a std::string
// ends at its first NUL, so such a text has to be joined from parts.
std::string WithByte(const std::string& before, char byte, const std::string& after) {
    std::string text = before;
    text.push_back(byte);
    return text.append(after);
}

}  // namespace

const std::vector<JsonCase>& JsonConformanceCases() {
    // The lambda runs once, when the static is first initialised, so the texts of several
    // megabytes are not rebuilt on later calls.
    static const std::vector<JsonCase> cases = [] {
        std::vector<JsonCase> all = {
            {"y_object_empty", "{}"},
            {"y_array_empty", "[]"},
            {"y_object_nested", R"({"a": {"b": [1, 2, {"c": null}]}, "d": true})"},
            {"y_numbers", "[0, -0, 1, -1, 1.5, -1.5e3, 1E+2, 0.000001, 123456789012345678]"},
            {"y_string_escapes", R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac"])"},
            {"y_string_surrogate_pair", R"(["\ud83d\ude00"])"},
            {"y_string_utf8", "[\"d\xc3\xa9j\xc3\xa0 \xe2\x98\xbe \xf0\x9f\x98\x80\"]"},
            {"y_whitespace", " \t\r\n{ \"a\" : [ 1 , 2 ] }\n "},
            {"y_scalar_string", "\"alone\""},
            {"y_scalar_number", "42"},
            {"y_literals", "[true, false, null]"},
            {"y_escaped_nul", R"(["a\u0000b"])"},
            {"n_trailing_comma_array", "[1, 2,]"},
            {"n_trailing_comma_object", R"({"a": 1,})"},
            {"n_comma_only", "[,]"},
            {"n_missing_colon", R"({"a" 1})"},
            {"n_single_quotes", "['a']"},
            {"n_unquoted_key", "{a: 1}"},
            {"n_comment", "[1] // note"},
            {"n_leading_zero", "[01]"},
            {"n_bare_point", "[1.]"},
            {"n_point_first", "[.5]"},
            {"n_plus", "[+1]"},
            {"n_nan", "[NaN]"},
            {"n_infinity", "[Infinity]"},
            {"n_hex", "[0x10]"},
            {"n_unterminated_string", "[\"abc"},
            {"n_unterminated_array", "[1, 2"},
            {"n_unterminated_object", R"({"a": 1)"},
            {"n_two_values", "[1] [2]"},
            {"n_bad_escape", R"(["\x41"])"},
            {"n_short_unicode_escape", R"(["\u12"])"},
            {"n_lone_high_surrogate", R"(["\ud800"])"},
            {"n_lone_low_surrogate", R"(["\udc00"])"},
            {"n_high_surrogate_then_text", R"(["\ud800abc"])"},
            {"n_overlong_slash", "[\"\xc0\xaf\"]"},
            {"n_overlong_nul", "[\"\xc0\x80\"]"},
            {"n_overlong_three_bytes", "[\"\xe0\x80\xaf\"]"},
            {"n_overlong_four_bytes", "[\"\xf0\x80\x80\xaf\"]"},
            {"n_utf8_surrogate", "[\"\xed\xa0\x80\"]"},
            {"n_utf8_above_max", "[\"\xf4\x90\x80\x80\"]"},
            {"n_utf8_lone_continuation", "[\"\x80\"]"},
            {"n_utf8_ff", "[\"\xff\"]"},
            {"n_control_in_string", "[\"a\x01b\"]"},
            {"n_tab_in_string", "[\"a\tb\"]"},
            {"n_nul_in_string", WithByte("[\"a", '\0', "b\"]")},
            {"n_nul_after_value", WithByte("{}", '\0', "")},
            {"n_nul_between_values", WithByte("[1,", '\0', "2]")},
            {"n_nul_only", std::string(1, '\0')},
            {"n_utf16_bom", "\xff\xfe[\x00]\x00"},
            {"n_bom_then_nothing", "\xef\xbb\xbf"},
            {"n_empty", ""},
            {"n_spaces", "   "},
            {"n_deep_unclosed", Nest("[", "", "", 100000)},
            {"i_bom_object", "\xef\xbb\xbf{}"},
            {"i_duplicate_keys", R"({"a": 1, "a": 2})"},
            {"i_duplicate_keys_kinds", R"({"a": [1], "a": {"b": 2}, "a": "x"})"},
            {"i_huge_exponent", "[1e400]"},
            {"i_huge_negative_exponent", "[-1e400]"},
            {"i_tiny_exponent", "[1e-400]"},
            {"i_exponent_digits", "[1e" + std::string(10000, '9') + "]"},
            {"i_huge_integer", "[" + std::string(400, '9') + "]"},
            {"i_integer_above_u64", "[18446744073709551616]"},
            {"i_integer_below_i64", "[-9223372036854775809]"},
            {"i_long_string", "[\"" + std::string(1 << 20, 'x') + "\"]"},
            {"i_many_keys",
             [] {
                 std::string text = "{";
                 for (int i = 0; i < 50000; ++i) {
                     // The first key gets no comma before it, so the text starts {"k0":0,"k1":0
                     // and stays valid JSON. The keys are all different, which makes this a test
                     // of size and not of duplicates.
                     text.append(i == 0 ? "" : ",").append("\"k" + std::to_string(i) + "\":0");
                 }
                 return text + "}";
             }()},
        };
        // Each step is ten times deeper than the last, so a reader's limit shows up between two
        // neighbouring names.
        for (const size_t depth :
             {size_t{100}, size_t{1000}, size_t{10000}, size_t{100000}, size_t{1000000}}) {
            const std::string n = std::to_string(depth);
            all.push_back({"i_deep_arrays_" + n, Nest("[", "", "]", depth)});
            all.push_back({"i_deep_objects_" + n, Nest("{\"a\":", "1", "}", depth)});
            // One repeat opens an array and an object, two levels, hence half the depth. For 100
            // that is 50 repeats, 100 levels around the innermost empty array.
            all.push_back({"i_deep_mixed_" + n, Nest("[{\"a\":", "[]", "}]", depth / 2)});
        }
        return all;
    }();
    return cases;
}

}  // namespace Hazards
