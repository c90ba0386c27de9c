/*
 * Converts field values to and from JSON behind type-erased pointers, so one loader can handle
 * fields of different types. Simple values pair a reader function with a writer inside PlainCodec,
 * while enums, lists, references and assets reach their storage through accessor functions given
 * by the header templates. A reader that refuses its input returns false after a message has gone
 * to the context. Scene references finish later: reading only queues them, and the handle is
 * filled when the loader runs the queued callback, so field storage and context must last until
 * then.
 */
#include "engine/core/FieldCodecs.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

namespace {

/// Floats are written with the fewest digits that read back exactly (0.3, not 0.30000001).
nlohmann::json Float(float value) {
    // JSON has no spelling for NaN or infinity, so both become null.
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The JSON library stores doubles, and widening 0.3f directly would print as
    // 0.30000001192092896. Parsing the short text "0.3" as a double prints as 0.3 and still
    // narrows to the same float. to_chars writes no terminator, hence the string built from the
    // range.
    return std::stod(std::string(buffer, result.ptr));
}

// Reports nothing itself, so that each caller can word the error for its own shape. Whole numbers
// such as 1 are accepted too.
bool ReadFloat(const nlohmann::json& json, float& value) {
    if (!json.is_number()) {
        return false;
    }
    value = json.get<float>();
    return true;
}

template <size_t N>
bool ReadFloats(const nlohmann::json& json, float (&out)[N], FieldReadContext& context,
                const char* what) {
    if (!json.is_array() || json.size() != N) {
        context.Error(
            fmt::format("expected {} as an array of {} numbers, got {}", what, N, json.dump()));
        return false;
    }
    // A bad item can leave `out` partly filled, which is why callers read into a local array and
    // touch the field only after success.
    for (size_t i = 0; i < N; ++i) {
        if (!ReadFloat(json[i], out[i])) {
            context.Error(
                fmt::format("expected {} as an array of {} numbers, got {}", what, N, json.dump()));
            return false;
        }
    }
    return true;
}

const char* KindName(const nlohmann::json& json) {
    return json.type_name();
}

/// A codec for values of type V made of two plain functions.
template <class V>
class PlainCodec final : public ValueCodec {
public:
    using Reader = bool (*)(V&, const nlohmann::json&, FieldReadContext&);
    using Writer = nlohmann::json (*)(const V&);
    PlainCodec(Reader reader, Writer writer) : _reader(reader), _writer(writer) {}
    bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const override {
        // The cast is unchecked: the caller must pass the address of a real V.
        return _reader(*static_cast<V*>(value), json, context);
    }
    nlohmann::json Write(const void* value, FieldWriteContext&) const override {
        return _writer(*static_cast<const V*>(value));
    }

private:
    Reader _reader;
    Writer _writer;
};

bool ReadBool(bool& value, const nlohmann::json& json, FieldReadContext& context) {
    if (!json.is_boolean()) {
        context.Error(fmt::format("expected true or false, got {}", KindName(json)));
        return false;
    }
    value = json.get<bool>();
    return true;
}

bool ReadInt(int& value, const nlohmann::json& json, FieldReadContext& context) {
    // The test is on how the number is stored, so 2.0 is refused although its value is whole.
    if (!json.is_number_integer()) {
        context.Error(fmt::format("expected a whole number, got {}", KindName(json)));
        return false;
    }
    value = json.get<int>();
    return true;
}

bool ReadNumber(float& value, const nlohmann::json& json, FieldReadContext& context) {
    if (!ReadFloat(json, value)) {
        context.Error(fmt::format("expected a number, got {}", KindName(json)));
        return false;
    }
    return true;
}

bool ReadString(std::string& value, const nlohmann::json& json, FieldReadContext& context) {
    if (!json.is_string()) {
        context.Error(fmt::format("expected a string, got {}", KindName(json)));
        return false;
    }
    value = json.get<std::string>();
    return true;
}

bool ReadVec2(glm::vec2& value, const nlohmann::json& json, FieldReadContext& context) {
    float v[2];
    if (!ReadFloats(json, v, context, "a 2-vector")) {
        return false;
    }
    value = {v[0], v[1]};
    return true;
}

bool ReadVec3(glm::vec3& value, const nlohmann::json& json, FieldReadContext& context) {
    float v[3];
    if (!ReadFloats(json, v, context, "a 3-vector")) {
        return false;
    }
    value = {v[0], v[1], v[2]};
    return true;
}

bool ReadRotation(glm::quat& value, const nlohmann::json& json, FieldReadContext& context) {
    // Only the length tells the two forms apart. Anything but three items goes on to the
    // four-number reader, whose message names both forms.
    if (json.is_array() && json.size() == 3) {
        float e[3];
        if (!ReadFloats(json, e, context, "Euler angles")) {
            return false;
        }
        value = Math::EulerToQuat({e[0], e[1], e[2]});
        return true;
    }
    float q[4];
    if (!ReadFloats(json, q, context, "a rotation ([x, y, z] degrees or [x, y, z, w])")) {
        return false;
    }
    // The constructor takes w first while the JSON keeps it last: [0, 0, 0, 1] becomes (1, 0, 0,
    // 0), the identity.
    const glm::quat raw(q[3], q[0], q[1], q[2]);
    // A length this close to zero gives no usable direction, and the division below would blow it
    // up.
    if (glm::length(raw) < 1e-6f) {
        context.Error("a rotation quaternion must not be zero");
        return false;
    }
    // Re-normalising a unit quaternion in float can move it; only mend clearly unnormalised
    // ones.
    const float length = glm::length(raw);
    // For example [0, 0, 0, 2] has length 2 and is divided down to [0, 0, 0, 1], while a length of
    // 1.000001 is within the tolerance and keeps its exact bits, so saved rotations do not drift.
    value = std::abs(length - 1.0f) > 1e-5f ? raw / length : raw;
    return true;
}

bool ReadColor(Color& value, const nlohmann::json& json, FieldReadContext& context) {
    if (json.is_string()) {
        const std::string text = json.get<std::string>();
        // Seven characters are '#' and six digits; nine add two digits of alpha.
        if (text.size() != 7 && text.size() != 9) {
            context.Error(fmt::format("expected a color as \"#rrggbb\", got \"{}\"", text));
            return false;
        }
        uint32_t bits = 0;
        const auto result = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
        // from_chars stops at the first character that is not a hex digit and still reports
        // success, so the end pointer must be checked as well: "#12g456" would otherwise pass as
        // 0x12.
        if (text[0] != '#' || result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
            context.Error(fmt::format("expected a color as \"#rrggbb\", got \"{}\"", text));
            return false;
        }
        if (text.size() == 7) {
            // Six digits move up a byte to make room for an opaque alpha, so both forms unpack
            // alike: "#ff8000" becomes 0xff8000ff, giving red 1, green 128/255, blue 0, alpha 1.
            bits = (bits << 8) | 0xffu;
        }
        value = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f,
                 ((bits >> 8) & 0xff) / 255.0f, (bits & 0xff) / 255.0f};
        return true;
    }
    if (json.is_array() && json.size() == 3) {
        float c[3];
        if (!ReadFloats(json, c, context, "a color")) {
            return false;
        }
        value = {c[0], c[1], c[2], 1.0f};
        return true;
    }
    float c[4];
    if (!ReadFloats(json, c, context, "a color ([r, g, b, a] from 0 to 1)")) {
        return false;
    }
    value = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

const ValueCodec& FieldCodec<bool>::Codec() {
    // Built on the first call and kept until the program exits, so others may hold the reference,
    // as ListCodec does with its element codec.
    static const PlainCodec<bool> codec(&ReadBool,
                                        [](const bool& value) { return nlohmann::json(value); });
    return codec;
}

const ValueCodec& FieldCodec<int>::Codec() {
    static const PlainCodec<int> codec(&ReadInt,
                                       [](const int& value) { return nlohmann::json(value); });
    return codec;
}

const ValueCodec& FieldCodec<float>::Codec() {
    static const PlainCodec<float> codec(&ReadNumber,
                                         [](const float& value) { return Float(value); });
    return codec;
}

const ValueCodec& FieldCodec<std::string>::Codec() {
    static const PlainCodec<std::string> codec(
        &ReadString, [](const std::string& value) { return nlohmann::json(value); });
    return codec;
}

const ValueCodec& FieldCodec<glm::vec2>::Codec() {
    static const PlainCodec<glm::vec2> codec(&ReadVec2, [](const glm::vec2& v) {
        // A braced list of plain numbers becomes a JSON array, the shape ReadVec2 expects.
        return nlohmann::json{Float(v.x), Float(v.y)};
    });
    return codec;
}

const ValueCodec& FieldCodec<glm::vec3>::Codec() {
    static const PlainCodec<glm::vec3> codec(&ReadVec3, [](const glm::vec3& v) {
        return nlohmann::json{Float(v.x), Float(v.y), Float(v.z)};
    });
    return codec;
}

const ValueCodec& FieldCodec<glm::quat>::Codec() {
    static const PlainCodec<glm::quat> codec(&ReadRotation, [](const glm::quat& q) {
        // Keep w last, the order in which ReadRotation takes its four numbers.
        return nlohmann::json{Float(q.x), Float(q.y), Float(q.z), Float(q.w)};
    });
    return codec;
}

const ValueCodec& FieldCodec<Color>::Codec() {
    static const PlainCodec<Color> codec(&ReadColor, [](const Color& c) {
        return nlohmann::json{Float(c.r), Float(c.g), Float(c.b), Float(c.a)};
    });
    return codec;
}

bool EnumCodec::Read(void* value, const nlohmann::json& json, FieldReadContext& context) const {
    if (json.is_string()) {
        const std::string name = json.get<std::string>();
        // Names must match exactly, including case. A value that is not a string and an unknown
        // name both end in the error below, which lists the accepted names.
        for (const auto& [number, entryName] : _names) {
            if (name == entryName) {
                _access.set(value, number);
                return true;
            }
        }
    }
    std::string names;
    for (const auto& entry : _names) {
        names += names.empty() ? entry.second : std::string(", ") + entry.second;
    }
    context.Error(fmt::format("expected one of {}, got {}", names, json.dump()));
    return false;
}

nlohmann::json EnumCodec::Write(const void* value, FieldWriteContext&) const {
    const long long number = _access.get(value);
    // When two names share a number, the first in the table is written.
    for (const auto& [entryNumber, name] : _names) {
        if (entryNumber == number) {
            return name;
        }
    }
    return std::to_string(number);
}

bool ListCodec::Read(void* value, const nlohmann::json& json, FieldReadContext& context) const {
    // Zero marks a vector, which takes its length from the JSON; an array must match its own
    // length and is never resized.
    if (_fixedSize == 0) {
        if (!json.is_array()) {
            context.Error(fmt::format("expected a list, got {}", KindName(json)));
            return false;
        }
        // The vector gets its full size before any element is read. Reference elements hand their
        // address to a deferred callback, so growing the vector item by item could move them and
        // leave those addresses dangling.
        _access.reset(value, json.size());
    } else if (!json.is_array() || json.size() != _fixedSize) {
        context.Error(
            fmt::format("expected a list of exactly {} items, got {}", _fixedSize, json.dump()));
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < json.size(); ++i) {
        // Read stands left of `&&` so that it runs even after an earlier failure, and one pass
        // reports every bad item. With ints, [1, "x", 3] fills a vector with 1, 0, 3 and returns
        // false.
        ok = _element.Read(_access.at(value, i), json[i], context) && ok;
    }
    return ok;
}

nlohmann::json ListCodec::Write(const void* value, FieldWriteContext& context) const {
    nlohmann::json array = nlohmann::json::array();
    // The `at` accessor serves reading too and takes a mutable pointer; here the element is only
    // passed on to Write, which takes it as const.
    void* list = const_cast<void*>(value);
    const size_t size = _access.size(value);
    for (size_t i = 0; i < size; ++i) {
        array.push_back(_element.Write(_access.at(list, i), context));
    }
    return array;
}

bool ReferenceCodec::Read(void* value, const nlohmann::json& json,
                          FieldReadContext& context) const {
    // Cleared first, so a refused or unresolved reference leaves the handle empty and not at its
    // previous target.
    _access.set(value, nullptr);
    if (json.is_null()) {
        return true;
    }
    if (!json.is_string() && !json.is_object()) {
        context.Error(fmt::format("expected a reference to a scene object, got {}", json.dump()));
        return false;
    }
    std::string componentClass;
    if (json.is_object() && json.contains("component") && json["component"].is_string()) {
        componentClass = json["component"].get<std::string>();
    }
    const Access access = _access;
    // The callback outlives this call. It copies the accessors and class name but holds plain
    // pointers to the field and the context, so neither may move or go before the loader has run
    // it.
    FieldReadContext* reader = &context;
    context.DeferObjectReference(json, [value, access, reader, componentClass](GameObject* object) {
        if (object == nullptr) {
            return;
        }
        // A "component" entry matters only for component fields; the object and its transform need
        // no choice.
        if (access.target == Target::Object) {
            access.set(value, object);
        } else if (access.target == Target::Transform) {
            access.set(value, &object->GetTransform());
        } else {
            const TypeInfo* wanted = nullptr;
            if (!componentClass.empty()) {
                wanted = TypeRegistry::Find(componentClass);
                if (wanted == nullptr) {
                    // An unregistered class name falls back to the Component type, leaving the
                    // choice to `accepts`.
                    wanted = &Component::StaticType();
                }
            }
            Component* match = nullptr;
            // The first component passing both tests wins, so without a class name the order of
            // Components() decides between several that fit the field.
            for (const auto& component : object->Components()) {
                if (wanted != nullptr && !component->GetType().IsA(*wanted)) {
                    continue;
                }
                if (access.accepts(*component)) {
                    match = component.get();
                    break;
                }
            }
            if (match == nullptr) {
                reader->Error(fmt::format("object '{}' has no {}component of the needed kind",
                                          object->Name(),
                                          componentClass.empty() ? "" : componentClass + " "));
                return;
            }
            access.set(value, match);
        }
    });
    // True means the reference was well formed and queued; a missing object or component is
    // reported later.
    return true;
}

nlohmann::json ReferenceCodec::Write(const void* value, FieldWriteContext& context) const {
    const EngineObject* target = _access.get(value);
    if (target == nullptr) {
        return nullptr;
    }
    if (_access.target == Target::Object) {
        // Fields of this kind are only ever pointed at a GameObject, so the static cast holds.
        return context.ObjectReference(static_cast<const GameObject*>(target));
    }
    const auto* component = dynamic_cast<const Component*>(target);
    if (component == nullptr) {
        return nullptr;
    }
    nlohmann::json reference = context.ObjectReference(&component->GetGameObject());
    // The object alone is enough, since reading goes back through its GetTransform.
    if (_access.target == Target::Transform) {
        return reference;
    }
    // Writes the component's run-time class, not the field's declared type, so reading can narrow
    // to that class. The two pairs make a JSON object, the form Read looks into for "component".
    return {{"object", reference}, {"component", component->GetType().Name()}};
}

bool AssetCodec::Read(void* value, const nlohmann::json& json, FieldReadContext& context) const {
    _access.set(value, nullptr);
    if (json.is_null()) {
        return true;
    }
    if (!json.is_string()) {
        context.Error(fmt::format("expected an asset path, got {}", json.dump()));
        return false;
    }
    std::shared_ptr<Asset> asset = context.LoadAsset(json.get<std::string>(), _access.type());
    // LoadAsset has already reported the reason, so a second message would only repeat it.
    if (asset == nullptr) {
        return false;
    }
    // `set` checks the class itself and empties the field on a mismatch. The local pointer still
    // holds the asset, so the message can name its actual type.
    if (!_access.set(value, asset)) {
        context.Error(fmt::format("asset '{}' is a {}, not a {}", json.get<std::string>(),
                                  asset->GetType().Name(), _access.type().Name()));
        return false;
    }
    return true;
}

nlohmann::json AssetCodec::Write(const void* value, FieldWriteContext& context) const {
    const Asset* asset = _access.get(value);
    return asset != nullptr ? context.AssetReference(asset) : nlohmann::json(nullptr);
}

}  // namespace Engine
