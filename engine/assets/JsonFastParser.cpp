/*
 * Turns JSON text into an nlohmann::json value by recursive descent, in one forward pass over the
 * characters. TryParse makes a Parser over the caller's text, and Document reads one value through
 * Value, which picks a reader by the first character; objects and arrays call Value again for what
 * they hold. The readers share one cursor, _at, bounded by _end, and on success leave it just past
 * what they accepted. A false from a reader passes straight up and ends the parse, so the cursor
 * and the half-filled output mean nothing after a failure.
 */
#include "engine/assets/JsonFastParser.h"

#include <charconv>
#include <cstdint>
#include <string>
#include "engine/assets/Utf8.h"

namespace Engine::JsonFastParser {
namespace {

// Deeper documents go to the library, whose parser does not recurse.
constexpr int maxDepth = 512;

// Holds plain pointers into the text it was given, so that text has to outlive the parser. One
// instance serves one parse, as nothing sets the cursor back.
class Parser {
public:
    explicit Parser(std::string_view text) : _at(text.data()), _end(text.data() + text.size()) {}

    bool Document(nlohmann::json& out) {
        SkipSpace();
        if (!Value(out, 0)) {
            return false;
        }
        // Only white space may follow the value; in "1 2" the cursor stops at the 2, short of the
        // end, and the text is refused.
        SkipSpace();
        return _at == _end;
    }

private:
    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) {
            ++_at;
        }
    }

    // Expects white space to be skipped already. A character that starts no other kind goes to
    // Number, which refuses it unless it is a digit or a minus sign followed by one.
    bool Value(nlohmann::json& out, int depth) {
        if (_at == _end) {
            return false;
        }
        switch (*_at) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string text;
                if (!String(text)) {
                    return false;
                }
                out = std::move(text);
                return true;
            }
            case 't':
                return Literal("true", out, true);
            case 'f':
                return Literal("false", out, false);
            case 'n':
                return Literal("null", out, nullptr);
            default:
                return Number(out);
        }
    }

    template <class V>
    bool Literal(std::string_view word, nlohmann::json& out, V value) {
        // The length is checked first, so the view made for the comparison cannot run past the
        // end, as it would for a text ending in "tru".
        if (static_cast<size_t>(_end - _at) < word.size() ||
            std::string_view(_at, word.size()) != word) {
            return false;
        }
        _at += word.size();
        out = value;
        return true;
    }

    bool Object(nlohmann::json& out, int depth) {
        // The root has depth 0 and a nested value one more than its container, so 512 containers
        // inside each other are read and the next one is refused.
        if (depth >= maxDepth) {
            return false;
        }
        ++_at;  // '{'
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        SkipSpace();
        if (_at != _end && *_at == '}') {
            ++_at;
            return true;
        }
        std::string key;
        while (true) {
            if (_at == _end || *_at != '"') {
                return false;
            }
            key.clear();
            if (!String(key)) {
                return false;
            }
            SkipSpace();
            if (_at == _end || *_at != ':') {
                return false;
            }
            ++_at;
            SkipSpace();
            // As the library does, a repeated key keeps its last value.
            nlohmann::json& slot = members[key];
            // A repeated key finds its earlier value here; clearing it first drops that value
            // before the new one is read.
            slot = nullptr;
            if (!Value(slot, depth + 1)) {
                return false;
            }
            SkipSpace();
            if (_at == _end) {
                return false;
            }
            if (*_at == ',') {
                ++_at;
                // Going back to the loop's start demands another key, so a comma before the
                // closing brace is refused.
                SkipSpace();
                continue;
            }
            if (*_at == '}') {
                ++_at;
                return true;
            }
            return false;
        }
    }

    bool Array(nlohmann::json& out, int depth) {
        if (depth >= maxDepth) {
            return false;
        }
        ++_at;  // '['
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        SkipSpace();
        if (_at != _end && *_at == ']') {
            ++_at;
            return true;
        }
        while (true) {
            // The new element is filled in place. The reference stays good during the nested call,
            // which can grow the element's own array but not this one.
            items.emplace_back();
            if (!Value(items.back(), depth + 1)) {
                return false;
            }
            SkipSpace();
            if (_at == _end) {
                return false;
            }
            if (*_at == ',') {
                ++_at;
                SkipSpace();
                continue;
            }
            if (*_at == ']') {
                ++_at;
                return true;
            }
            return false;
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // Reads four digits, most significant first: "00e9" gives 0, 0, 14 and then 14 * 16 + 9 = 233.
    // The cursor moves only when all four are valid.
    bool Hex4(uint32_t& code) {
        if (_end - _at < 4) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = Hex(_at[i]);
            if (digit < 0) {
                return false;
            }
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        _at += 4;
        return true;
    }

    // Puts six bits in each trailing byte and the rest in the first: 0xE9 becomes 0xC0 | 3 and
    // 0x80 | 0x29, the bytes C3 A9. Surrogate halves must not come here; String has refused or
    // joined them.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Utf8Sequence() {
        const std::ptrdiff_t length = Utf8SequenceLength(_at, _end);
        _at += length;
        return length != 0;
    }

    // Appends to out without clearing it, so the caller passes an empty string. Plain ASCII is
    // copied in runs; a run stops at a quote, a backslash, a control character or a byte of 0x80
    // and up, which is handled on its own before the next run starts.
    bool String(std::string& out) {
        ++_at;  // '"'
        while (true) {
            const char* run = _at;
            while (_at != _end && *_at != '"' && *_at != '\\' &&
                   static_cast<unsigned char>(*_at) >= 0x20 &&
                   static_cast<unsigned char>(*_at) < 0x80) {
                ++_at;
            }
            out.append(run, _at);
            if (_at == _end) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                ++_at;
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                const char* start = _at;
                if (!Utf8Sequence()) {
                    return false;
                }
                out.append(start, _at);
                continue;
            }
            // A backslash.
            ++_at;
            if (_at == _end) {
                return false;
            }
            const char escape = *_at++;
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    out += escape;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    // A low surrogate has no meaning without a high one before it.
                    if (code >= 0xDC00 && code <= 0xDFFF) {
                        return false;
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low = 0;
                        if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u') {
                            return false;
                        }
                        _at += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return false;
                        }
                        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON number grammar first and converts afterwards, because from_chars alone would
    // accept forms that JSON forbids, such as "1.". Value guarantees at least one character here.
    bool Number(nlohmann::json& out) {
        const char* start = _at;
        const bool negative = *_at == '-';
        if (negative) {
            ++_at;
        }
        if (_at == _end || !Digit(*_at)) {
            return false;
        }
        // A leading zero stands alone. In "01" the 1 is left unread, and the caller refuses it for
        // being neither a separator nor the end.
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && Digit(*_at)) {
                ++_at;
            }
        }
        bool integral = true;
        if (_at != _end && *_at == '.') {
            integral = false;
            ++_at;
            if (_at == _end || !Digit(*_at)) {
                return false;
            }
            while (_at != _end && Digit(*_at)) {
                ++_at;
            }
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            integral = false;
            ++_at;
            if (_at != _end && (*_at == '+' || *_at == '-')) {
                ++_at;
            }
            if (_at == _end || !Digit(*_at)) {
                return false;
            }
            while (_at != _end && Digit(*_at)) {
                ++_at;
            }
        }
        // Integers that do not fit are read as floating point, as the library reads them.
        if (integral) {
            // The sign picks the stored type: -5 becomes a signed integer and 5 an unsigned one,
            // the way the library types them.
            if (negative) {
                int64_t value = 0;
                const auto [end, error] = std::from_chars(start, _at, value);
                if (error == std::errc() && end == _at) {
                    out = nlohmann::json::number_integer_t(value);
                    return true;
                }
            } else {
                uint64_t value = 0;
                const auto [end, error] = std::from_chars(start, _at, value);
                if (error == std::errc() && end == _at) {
                    out = nlohmann::json::number_unsigned_t(value);
                    return true;
                }
            }
        }
        // 18446744073709551616 is one too large for uint64_t, so it arrives here and is stored as
        // a double.
        double value = 0.0;
        const auto [end, error] = std::from_chars(start, _at, value);
        if (error != std::errc() || end != _at) {
            return false;  // out of range: left to the library
        }
        out = value;
        return true;
    }

    const char* _at;
    const char* _end;
};

}  // namespace

std::optional<nlohmann::json> TryParse(std::string_view text) {
    nlohmann::json document;
    Parser parser(text);
    if (!parser.Document(document)) {
        return std::nullopt;
    }
    return document;
}

}  // namespace Engine::JsonFastParser
