/*
 * Turns JSON text into a flat tree: nodes hold a kind and a byte range of the text, and containers
 * point at runs of child indices in shared vectors. Parser makes that tree in one recursive pass
 * and gives up at the first thing it does not accept. Parse then lets the JSON library read the
 * text and runs the pass again on what the library writes out. Value is a light handle, a document
 * and a node index, that decodes strings and numbers only when asked. Text and vectors must stay
 * unchanged once parsed, as the offsets, indices and returned string views refer to them.
 */
#include "engine/assets/SceneDocument.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/JsonDocument.h"
#include "engine/assets/Utf8.h"
#include "engine/core/JsonTextCheck.h"

namespace Engine {
namespace {

// Deeper documents are refused before they are read (JsonDocument::Parse says why).
constexpr int maxDepth = JsonMaxDepth;

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// HexValue relies on this test having passed, since it takes every character that is neither a
// digit nor a lower-case letter for an upper-case one.
bool HexDigit(char c) {
    return Digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// Checks the text as strictly as the JSON library does and records the tree; what it does not
// accept goes the library's way, which words the error.
class SceneDocument::Parser {
public:
    // Takes raw pointers into the document's text, so the text has to be in place before the
    // parser is made and must not be replaced while it runs.
    explicit Parser(SceneDocument& document)
        : _document(document),
          _base(document._text.data()),
          _at(_base),
          _end(_base + document._text.size()) {}

    // The root is the first value read and so becomes node 0. Anything but white space after it
    // refuses the text: "{} 1" fails although "{}" alone is complete.
    bool Document() {
        SkipSpace();
        if (!Value(0)) {
            return false;
        }
        SkipSpace();
        return _at == _end;
    }

private:
    // The cast cannot lose bits, because ParseText turns away texts whose size does not fit below
    // UINT32_MAX.
    uint32_t Offset() const { return static_cast<uint32_t>(_at - _base); }

    // Returns an index and not a reference, because reading a child adds nodes and may move the
    // vector. Must be called before the value's first character is passed, since begin is taken
    // from the current position; the caller sets end once the value is read.
    uint32_t NewNode(Kind kind) {
        Node node;
        node.kind = kind;
        node.begin = Offset();
        _document._nodes.push_back(node);
        return static_cast<uint32_t>(_document._nodes.size() - 1);
    }

    // Only the four white space characters of JSON are passed. A byte order mark stops here and
    // makes the quick reading fail.
    void SkipSpace() {
        while (_at != _end && (*_at == ' ' || *_at == '\n' || *_at == '\r' || *_at == '\t')) {
            ++_at;
        }
    }

    // One character decides the kind. Whatever starts no other value goes to Number, which refuses
    // all but a minus sign or a digit, so a stray "]" after a comma fails there. On success the
    // value's own node is the first one added, which Object and Array depend on.
    bool Value(int depth) {
        if (_at == _end) {
            return false;
        }
        switch (*_at) {
            case '{':
                return Object(depth);
            case '[':
                return Array(depth);
            case '"':
                return String();
            case 't':
                return Literal("true", Kind::Boolean, true);
            case 'f':
                return Literal("false", Kind::Boolean, false);
            case 'n':
                return Literal("null", Kind::Null, false);
            default:
                return Number();
        }
    }

    // What follows the word is not looked at here: "truex" passes as true, and then the caller
    // fails on the "x", where it expects a comma, a closing bracket or the end.
    bool Literal(std::string_view word, Kind kind, bool value) {
        if (static_cast<size_t>(_end - _at) < word.size() ||
            std::string_view(_at, word.size()) != word) {
            return false;
        }
        const uint32_t node = NewNode(kind);
        _at += word.size();
        _document._nodes[node].flag = value;
        _document._nodes[node].end = Offset();
        return true;
    }

    bool Object(int depth) {
        // The outermost container has depth 0, so exactly maxDepth nested containers are accepted
        // and one more is refused. This bounds the recursion of the parser and of everything that
        // later walks the tree.
        if (depth >= maxDepth) {
            return false;
        }
        const uint32_t node = NewNode(Kind::Object);
        // _members serves as a stack shared by all open objects. The start is kept as an index
        // because nested objects push onto the same vector and may reallocate it; they remove
        // their own entries before returning, so everything from start on belongs to this object.
        const size_t start = _members.size();
        ++_at;  // '{'
        SkipSpace();
        bool closed = _at != _end && *_at == '}';
        if (closed) {
            ++_at;
        }
        while (!closed) {
            if (_at == _end || *_at != '"') {
                return false;
            }
            // String adds the key's node before anything else, so the current node count is the
            // index the key is about to get. The same holds for the value below.
            const uint32_t key = static_cast<uint32_t>(_document._nodes.size());
            if (!String()) {
                return false;
            }
            SkipSpace();
            if (_at == _end || *_at != ':') {
                return false;
            }
            ++_at;
            SkipSpace();
            const uint32_t value = static_cast<uint32_t>(_document._nodes.size());
            if (!Value(depth + 1)) {
                return false;
            }
            _members.push_back({key, value});
            SkipSpace();
            if (_at == _end) {
                return false;
            }
            // After a comma the loop goes back to demanding a quote, so a trailing comma as in
            // {"a":1,} is refused.
            if (*_at == ',') {
                ++_at;
                SkipSpace();
            } else if (*_at == '}') {
                ++_at;
                closed = true;
            } else {
                return false;
            }
        }
        // Sorted by key, and of repeated keys the last one kept, as the library's objects do.
        const auto first = _members.begin() + static_cast<ptrdiff_t>(start);
        const auto byKey = [&](const Member& a, const Member& b) {
            return _document.StringOf(a.key) < _document.StringOf(b.key);
        };
        // Objects of scene files have a handful of keys: an insertion sort, stable and without
        // the merge sort's buffer, does them quicker.
        if (_members.end() - first <= 16) {
            // An empty object starts at the end, since stepping past it would be invalid. The
            // strict comparison never moves a key past an equal one, which keeps repeated keys in
            // text order.
            for (auto it = first + (first != _members.end() ? 1 : 0); it < _members.end(); ++it) {
                const Member moving = *it;
                auto hole = it;
                while (hole != first && byKey(moving, *(hole - 1))) {
                    *hole = *(hole - 1);
                    --hole;
                }
                *hole = moving;
            }
        } else {
            std::stable_sort(first, _members.end(), byKey);
        }
        auto& members = _document._members;
        // Holding a reference is fine from here on, because no further nodes are added before the
        // function returns.
        Node& out = _document._nodes[node];
        out.first = static_cast<uint32_t>(members.size());
        for (auto it = first; it != _members.end(); ++it) {
            const auto next = it + 1;
            // Equal keys are neighbours after the sort, and all but the last are skipped.
            // {"b":1,"a":2,"a":3} sorts to a:2, a:3, b:1 and is stored as a:3, b:1 with a count of
            // 2. The dropped value's node stays in _nodes, but nothing points to it.
            if (next != _members.end() &&
                _document.StringOf(next->key) == _document.StringOf(it->key)) {
                continue;
            }
            members.push_back(*it);
        }
        out.count = static_cast<uint32_t>(members.size() - out.first);
        out.end = Offset();
        // Leaves the members of the enclosing objects in place; they go on collecting where they
        // stopped.
        _members.erase(first, _members.end());
        return true;
    }

    // Child indices gather on _items and are copied out in one piece at the end, so that each
    // array owns an unbroken run of _elements. For [1,[2,3],4] the nodes are numbered 0 to 5 in
    // text order; the inner array stores 3,4 at position 0, then the outer one stores 1,2,5 at
    // position 2.
    bool Array(int depth) {
        if (depth >= maxDepth) {
            return false;
        }
        const uint32_t node = NewNode(Kind::Array);
        const size_t start = _items.size();
        ++_at;  // '['
        SkipSpace();
        bool closed = _at != _end && *_at == ']';
        if (closed) {
            ++_at;
        }
        while (!closed) {
            // Pushed before the element is read, while the node count still equals the index the
            // element will get.
            _items.push_back(static_cast<uint32_t>(_document._nodes.size()));
            if (!Value(depth + 1)) {
                return false;
            }
            SkipSpace();
            if (_at == _end) {
                return false;
            }
            if (*_at == ',') {
                ++_at;
                SkipSpace();
            } else if (*_at == ']') {
                ++_at;
                closed = true;
            } else {
                return false;
            }
        }
        auto& elements = _document._elements;
        Node& out = _document._nodes[node];
        out.first = static_cast<uint32_t>(elements.size());
        out.count = static_cast<uint32_t>(_items.size() - start);
        elements.insert(elements.end(), _items.begin() + static_cast<ptrdiff_t>(start),
                        _items.end());
        _items.resize(start);
        out.end = Offset();
        return true;
    }

    // A length of 0 means a malformed sequence; the position then stays put and the string is
    // refused.
    bool Utf8Sequence() {
        const std::ptrdiff_t length = Utf8SequenceLength(_at, _end);
        _at += length;
        return length != 0;
    }

    // Checks the four digits without passing them, so HexValue can read them from the same
    // position and the caller advances afterwards.
    bool Hex4() {
        if (_end - _at < 4) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (!HexDigit(_at[i])) {
                return false;
            }
        }
        return true;
    }

    // Needs a preceding successful Hex4, as it checks neither length nor digits. "00e9" gives 14 *
    // 16 + 9 = 233.
    static uint32_t HexValue(const char* at) {
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = at[i];
            const uint32_t digit = Digit(c)               ? static_cast<uint32_t>(c - '0')
                                   : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                                                          : static_cast<uint32_t>(c - 'A' + 10);
            code = code * 16 + digit;
        }
        return code;
    }

    // Only checks the text and marks its extent, quotes included. Without escapes nothing is
    // copied, and StringOf later cuts the content straight out of the text.
    bool String() {
        const uint32_t node = NewNode(Kind::String);
        bool escaped = false;
        ++_at;  // '"'
        while (true) {
            // Runs over plain ASCII quickly; the end, a quote, a backslash, a control character or
            // a non-ASCII byte stops it and is handled below.
            while (_at != _end && *_at != '"' && *_at != '\\' &&
                   static_cast<unsigned char>(*_at) >= 0x20 &&
                   static_cast<unsigned char>(*_at) < 0x80) {
                ++_at;
            }
            if (_at == _end) {
                return false;
            }
            const auto c = static_cast<unsigned char>(*_at);
            if (c == '"') {
                ++_at;
                break;
            }
            // Raw control characters, line breaks among them, are allowed in JSON strings only as
            // escapes.
            if (c < 0x20) {
                return false;
            }
            if (c >= 0x80) {
                if (!Utf8Sequence()) {
                    return false;
                }
                continue;
            }
            // A backslash.
            escaped = true;
            ++_at;
            if (_at == _end) {
                return false;
            }
            const char escape = *_at++;
            if (escape == 'u') {
                if (!Hex4()) {
                    return false;
                }
                const uint32_t code = HexValue(_at);
                _at += 4;
                // A low surrogate may only come second in a pair, where the branch below consumes
                // it. Meeting one here means it stands alone.
                if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (_end - _at < 2 || _at[0] != '\\' || _at[1] != 'u') {
                        return false;
                    }
                    _at += 2;
                    if (!Hex4()) {
                        return false;
                    }
                    const uint32_t low = HexValue(_at);
                    _at += 4;
                    if (low < 0xDC00 || low > 0xDFFF) {
                        return false;
                    }
                }
            } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
                return false;
            }
        }
        Node& out = _document._nodes[node];
        out.end = Offset();
        if (escaped) {
            // Rare in scene files: the library decodes the escapes, once.
            const std::string_view span(_base + out.begin, out.end - out.begin);
            // The span keeps its quotes and is therefore a complete JSON text of its own. With
            // exceptions off, a failure comes back as a discarded value, which is not a string.
            const nlohmann::json decoded =
                nlohmann::json::parse(span.begin(), span.end(), nullptr, false);
            if (!decoded.is_string()) {
                return false;
            }
            // For a string the flag means decoded, and first is then its index in _decoded.
            // StringOf chooses its source by this flag.
            out.flag = true;
            out.first = static_cast<uint32_t>(_document._decoded.size());
            _document._decoded.push_back(decoded.get<std::string>());
        }
        return true;
    }

    // Checks the form only; the value is worked out by NumberToJson when somebody asks for it. The
    // caller guarantees at least one character to look at.
    bool Number() {
        const uint32_t node = NewNode(Kind::Number);
        const char* start = _at;
        bool exponent = false;
        if (*_at == '-') {
            ++_at;
        }
        if (_at == _end || !Digit(*_at)) {
            return false;
        }
        // A leading zero ends the integer part. In "012" the number stops after the 0 and the
        // caller then refuses the "1".
        if (*_at == '0') {
            ++_at;
        } else {
            while (_at != _end && Digit(*_at)) {
                ++_at;
            }
        }
        if (_at != _end && *_at == '.') {
            ++_at;
            if (_at == _end || !Digit(*_at)) {
                return false;
            }
            while (_at != _end && Digit(*_at)) {
                ++_at;
            }
        }
        if (_at != _end && (*_at == 'e' || *_at == 'E')) {
            exponent = true;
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
        // Only an exponent or a very long number can leave the range of a double, which the
        // library refuses.
        if (exponent || _at - start > 300) {
            double value = 0.0;
            const auto [end, error] = std::from_chars(start, _at, value);
            if (error != std::errc() || end != _at) {
                return false;
            }
        }
        _document._nodes[node].end = Offset();
        return true;
    }

    SceneDocument& _document;
    const char* _base;
    const char* _at;
    const char* _end;
    // Members and elements of the objects and arrays being read, innermost last.
    std::vector<Member> _members;
    std::vector<uint32_t> _items;
};

// Can be called again after a failure with another text: the vectors are emptied, so no half-read
// tree is left and the next reading starts again at node 0.
bool SceneDocument::ParseText() {
    if (_text.size() >= UINT32_MAX) {
        return false;
    }
    // About one value per 12 bytes in scene files; a guess that saves the regrowth.
    _nodes.reserve(_text.size() / 12 + 1);
    _members.reserve(_text.size() / 24 + 1);
    _elements.reserve(_text.size() / 48 + 1);
    Parser parser(*this);
    if (!parser.Document()) {
        _nodes.clear();
        _members.clear();
        _elements.clear();
        _decoded.clear();
        return false;
    }
    return true;
}

std::shared_ptr<const SceneDocument> SceneDocument::Parse(std::string text, const std::string& file,
                                                          ProblemLog& problems) {
    std::shared_ptr<SceneDocument> document(new SceneDocument());
    document->_text = std::move(text);
    if (document->ParseText()) {
        return document;
    }
    // The library reports the syntax error (or a NUL byte, or nesting too deep to be read), or
    // reads what the quick way leaves to it (a byte order mark); its reading is then written out
    // plainly and read again.
    std::optional<nlohmann::json> value = JsonDocument::Parse(document->_text, file, problems);
    if (!value) {
        return nullptr;
    }
    // Node offsets will refer to this written-out text and not to the file's own, so positions in
    // the tree cannot be used to locate something in the file.
    document->_text = value->dump();
    if (!document->ParseText()) {
        problems.Report({file, 0, 0, {}, {}, "bad JSON: nested too deeply to be read"});
        return nullptr;
    }
    return document;
}

// Never returns nullptr. A value whose text the parser refuses, such as one nested too deeply,
// becomes a document holding a plain null.
std::shared_ptr<const SceneDocument> SceneDocument::FromJson(const nlohmann::json& value) {
    std::shared_ptr<SceneDocument> document(new SceneDocument());
    document->_text = value.dump();
    if (!document->ParseText()) {
        document->_text = "null";
        document->ParseText();
    }
    return document;
}

// The view points into the document and lives only as long as it does. An undecoded string drops
// its quotes: a node from 10 to 15 gives the 3 characters from 11 on. The node must be a string.
std::string_view SceneDocument::StringOf(uint32_t node) const {
    const Node& string = _nodes[node];
    if (string.flag) {
        return _decoded[string.first];
    }
    return std::string_view(_text.data() + string.begin + 1, string.end - string.begin - 2);
}

// A handle without a document counts as null, so it cannot be told from a written null by its
// kind.
SceneDocument::Kind SceneDocument::Value::GetKind() const {
    return _document == nullptr ? Kind::Null : _document->_nodes[_node].kind;
}

const char* SceneDocument::Value::TypeName() const {
    switch (GetKind()) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return "boolean";
        case Kind::Number:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
    }
    return "null";
}

// Other kinds give an empty view, the same as an empty string does; check the kind first where the
// difference matters.
std::string_view SceneDocument::Value::String() const {
    return IsString() ? _document->StringOf(_node) : std::string_view();
}

bool SceneDocument::Value::Bool() const {
    return IsBoolean() && _document->_nodes[_node].flag;
}

// Leaves out untouched when it returns false, so a caller's default survives a value of the wrong
// kind.
bool SceneDocument::Value::Float(float& out) const {
    if (GetKind() != Kind::Number) {
        return false;
    }
    // A float is cast from the library's reading: a 64-bit integer or a double.
    const nlohmann::json number = NumberToJson();
    if (!number.is_number()) {
        return false;
    }
    out = number.get<float>();
    return true;
}

// For an object this is the number of distinct keys, since repeated ones were dropped while
// parsing.
size_t SceneDocument::Value::Size() const {
    return IsObject() || IsArray() ? _document->_nodes[_node].count : 0;
}

// For objects only, with i below Size(); neither is checked. Keys come in sorted order, not in the
// order of the file.
std::string_view SceneDocument::Value::KeyAt(size_t i) const {
    const Node& node = _document->_nodes[_node];
    return _document->StringOf(_document->_members[node.first + i].key);
}

// Needs an object or array and i below Size(), both unchecked. For an object it gives the value
// belonging to KeyAt(i).
SceneDocument::Value SceneDocument::Value::At(size_t i) const {
    const Node& node = _document->_nodes[_node];
    if (node.kind == Kind::Object) {
        return Value(_document, _document->_members[node.first + i].value);
    }
    return Value(_document, _document->_elements[node.first + i]);
}

// A binary search that depends on the key order and uniqueness set up by Parser::Object, and on
// comparing through the same StringOf. A missing key and a value that is no object both give an
// empty handle.
SceneDocument::Value SceneDocument::Value::Find(std::string_view key) const {
    if (!IsObject()) {
        return {};
    }
    const Node& node = _document->_nodes[_node];
    const auto first = _document->_members.begin() + node.first;
    const auto last = first + node.count;
    const auto it =
        std::lower_bound(first, last, key, [&](const Member& member, std::string_view k) {
            return _document->StringOf(member.key) < k;
        });
    if (it == last || _document->StringOf(it->key) != key) {
        return {};
    }
    return Value(_document, it->value);
}

// Makes a deep copy that no longer depends on the document, so it costs in proportion to the whole
// subtree.
nlohmann::json SceneDocument::Value::ToJson() const {
    if (_document == nullptr) {
        return nullptr;
    }
    const Node& node = _document->_nodes[_node];
    switch (node.kind) {
        case Kind::Null:
            return nullptr;
        case Kind::Boolean:
            return node.flag;
        case Kind::String:
            return std::string(_document->StringOf(_node));
        case Kind::Number:
            return NumberToJson();
        case Kind::Array: {
            // Nesting is bounded by the reader, so this recursion is too.
            nlohmann::json array = nlohmann::json::array();
            array.get_ref<nlohmann::json::array_t&>().reserve(node.count);
            for (size_t i = 0; i < node.count; ++i) {
                array.push_back(At(i).ToJson());
            }
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (size_t i = 0; i < node.count; ++i) {
                object[std::string(KeyAt(i))] = At(i).ToJson();
            }
            return object;
        }
    }
    return nullptr;
}

// For example 5 becomes an unsigned integer, -5 a signed one and 5.0 a double.
// 18446744073709551616 is one too large for 64 bits, so the integer reading fails and it falls
// through to the double.
nlohmann::json SceneDocument::Value::NumberToJson() const {
    const Node& node = _document->_nodes[_node];
    const char* first = _document->_text.data() + node.begin;
    const char* last = _document->_text.data() + node.end;
    // Typed as the library types them: integers as 64-bit integers (unsigned when not
    // negative), the rest, and integers too long for 64 bits, as doubles.
    if (std::find_if(first, last, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) ==
        last) {
        if (*first == '-') {
            int64_t integer = 0;
            const auto [end, error] = std::from_chars(first, last, integer);
            // Both checks are needed: the error tells of overflow, and the end pointer proves that
            // the whole number was used.
            if (error == std::errc() && end == last) {
                return integer;
            }
        } else {
            uint64_t integer = 0;
            const auto [end, error] = std::from_chars(first, last, integer);
            if (error == std::errc() && end == last) {
                return integer;
            }
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) {
        return value;
    }
    // Out of the quick reading's range (an underflow to zero); the library reads it its own way.
    const std::string_view span(first, static_cast<size_t>(last - first));
    return nlohmann::json::parse(span.begin(), span.end(), nullptr, false);
}
}  // namespace Engine
