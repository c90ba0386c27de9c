#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ProblemLog.h"

namespace Engine {

/// A read-only JSON document for scene and prefab files, made to be walked once per load.
///
/// The whole tree lives in a few flat arrays, and strings point into the file text, so reading
/// and dropping a large scene costs a handful of allocations instead of one per value. Only the
/// values handed on to field codecs become library values (`Value::ToJson`), typed exactly as
/// the library would read them. Object members are
/// kept sorted by key with the last of repeated keys winning, the order and the choice the
/// library's own objects make.
class SceneDocument {
public:
    enum class Kind : uint8_t { Null, Boolean, Number, String, Object, Array };

    /// One value of the document; cheap to copy, valid while its document lives. A
    /// default-made value is absent (`Find` of a missing key) and reads as false.
    class Value {
    public:
        Value() = default;

        explicit operator bool() const { return _document != nullptr; }
        Kind GetKind() const;
        bool IsObject() const { return GetKind() == Kind::Object; }
        bool IsArray() const { return GetKind() == Kind::Array; }
        bool IsString() const { return GetKind() == Kind::String; }
        bool IsBoolean() const { return GetKind() == Kind::Boolean; }
        /// The library's name of the value's type ("object", "string", "number", ...).
        const char* TypeName() const;

        /// The decoded text of a string; empty for other kinds.
        std::string_view String() const;
        /// The value of a boolean; false for other kinds.
        bool Bool() const;
        /// A number as the library's reading of it turns into a float; false for other kinds.
        bool Float(float& out) const;

        /// Members of an object or elements of an array; 0 for other kinds.
        size_t Size() const;
        /// The i-th member's key of an object (keys ascend).
        std::string_view KeyAt(size_t i) const;
        /// The i-th member's value of an object, or the i-th element of an array.
        Value At(size_t i) const;
        /// The member of an object named `key`; absent when there is none.
        Value Find(std::string_view key) const;

        /// The value as the JSON library reads it.
        nlohmann::json ToJson() const;

    private:
        friend class SceneDocument;
        Value(const SceneDocument* document, uint32_t node) : _document(document), _node(node) {}
        nlohmann::json NumberToJson() const;

        const SceneDocument* _document = nullptr;
        uint32_t _node = 0;
    };

    SceneDocument(const SceneDocument&) = delete;
    SceneDocument& operator=(const SceneDocument&) = delete;

    /// Parses `text`. On a syntax error the library's own words, line and column are reported
    /// under `file` and nothing is returned.
    static std::shared_ptr<const SceneDocument> Parse(std::string text, const std::string& file,
                                                      ProblemLog& problems);
    /// A document holding the library value `value` (made up documents, such as a bare prefab
    /// instance).
    static std::shared_ptr<const SceneDocument> FromJson(const nlohmann::json& value);

    Value Root() const { return Value(this, 0); }

private:
    struct Node {
        Kind kind = Kind::Null;
        bool flag = false;   // a boolean's value; a string with escapes
        uint32_t begin = 0;  // the value's span in the text (quotes included)
        uint32_t end = 0;
        uint32_t first = 0;  // members, elements or the decoded string's index
        uint32_t count = 0;
    };
    struct Member {
        uint32_t key;
        uint32_t value;
    };
    class Parser;

    SceneDocument() = default;
    bool ParseText();
    std::string_view StringOf(uint32_t node) const;

    std::string _text;
    std::vector<Node> _nodes;
    std::vector<Member> _members;
    std::vector<uint32_t> _elements;
    std::deque<std::string> _decoded;  // strings with escapes; a deque keeps them in place
};

}  // namespace Engine
