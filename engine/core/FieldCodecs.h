/*
 * Converts fields between C++ values and JSON, with a FieldCodec specialisation for each supported
 * kind of type. Read checks the shape of the JSON, reports a problem through the context and
 * returns false; Write goes the other way. Containers call the codec of their element type, so
 * nested lists follow from the types, and the numeric codecs share the helpers in Codec. Scene
 * references take a longer path: Read gives the context a callback that fills the handle later,
 * when the objects exist.
 */
#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

/// What reading authored field values needs from the loader: a place to report problems (the
/// loader knows the file, object and field), references resolved once every object exists, and
/// assets by path.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Codecs pass the message alone and then return false. The deferred lookup of a handle also
    // reports here, after its Read has already returned true.
    virtual void Error(const std::string& message) = 0;
    /// `reference` names an object of the same scene (by id or path); `assign` runs once every
    /// object exists, with nullptr when nothing matched (the loader has reported that).
    virtual void DeferObjectReference(const nlohmann::json& reference,
                                      std::function<void(GameObject*)> assign) = 0;
    /// The shared asset at `path`, loaded on first use; nullptr (reported) when it fails.
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, const TypeInfo& type) = 0;
};

/// What writing field values back needs: how to name an object or an asset.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    // A codec stores the result as it is for an object or transform handle, and under the "object"
    // key for other components.
    virtual nlohmann::json ObjectReference(const GameObject* object) = 0;
    virtual nlohmann::json AssetReference(const Asset* asset) = 0;
};

/// A name for each member of an enumeration; specialise with a table:
///     template <> struct Engine::EnumTraits<GameScene> {
///         static constexpr EnumEntry<GameScene> entries[] = {{GameScene::MainMenu, "MainMenu"},
///         ...};
///     };
template <class E>
struct EnumEntry {
    E value;
    const char* name;
};
template <class E>
struct EnumTraits;

// Searches in table order, so when two entries share a value the first one is the name written,
// while both names are accepted on reading. A value without an entry comes out as its number.
template <class E>
std::string EnumName(E value) {
    for (const auto& entry : EnumTraits<E>::entries) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(static_cast<long long>(value));
}

// The comparison is exact, including case. On failure `value` is left as it was, so a caller can
// keep its default.
template <class E>
bool EnumFromName(std::string_view name, E& value) {
    for (const auto& entry : EnumTraits<E>::entries) {
        if (name == entry.name) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

namespace Codec {

/// Floats are written with the fewest digits that read back exactly (0.3, not 0.30000001).
inline nlohmann::json Float(float value) {
    // JSON has no notation for infinity or NaN, so these become null.
    if (!std::isfinite(value)) {
        return nullptr;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The detour through text matters because JSON numbers are held as double. Widening 0.3f
    // directly gives about 0.3000000119, whereas the shortest text "0.3" parsed as a double prints
    // as 0.3 again. to_chars writes no terminator, hence the explicit end pointer.
    return std::stod(std::string(buffer, result.ptr));
}

inline bool ReadFloat(const nlohmann::json& json, float& value) {
    // Integers count as numbers here, so a float field may be authored as 1 instead of 1.0.
    if (!json.is_number()) {
        return false;
    }
    value = json.get<float>();
    return true;
}

// N is deduced from the caller's array, which ties the required JSON length to the storage. A bad
// element stops the loop with earlier ones already written, so callers read into a local array and
// assign their value after success.
template <size_t N>
bool ReadFloats(const nlohmann::json& json, float (&out)[N], FieldReadContext& context,
                const char* what) {
    if (!json.is_array() || json.size() != N) {
        context.Error(
            fmt::format("expected {} as an array of {} numbers, got {}", what, N, json.dump()));
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (!ReadFloat(json[i], out[i])) {
            // Reports the whole array instead of the single element, so the author sees the text
            // to look for.
            context.Error(
                fmt::format("expected {} as an array of {} numbers, got {}", what, N, json.dump()));
            return false;
        }
    }
    return true;
}

inline const char* KindName(const nlohmann::json& json) {
    return json.type_name();
}

}  // namespace Codec

template <>
struct FieldCodec<bool> {
    static bool Read(bool& value, const nlohmann::json& json, FieldReadContext& context) {
        if (!json.is_boolean()) {
            context.Error(fmt::format("expected true or false, got {}", Codec::KindName(json)));
            return false;
        }
        value = json.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool value, FieldWriteContext&) { return value; }
};

template <>
struct FieldCodec<int> {
    static bool Read(int& value, const nlohmann::json& json, FieldReadContext& context) {
        // A number with a fraction part is rejected, and so is 2.0, because the parser stores it
        // as floating point.
        if (!json.is_number_integer()) {
            context.Error(fmt::format("expected a whole number, got {}", Codec::KindName(json)));
            return false;
        }
        value = json.get<int>();
        return true;
    }
    static nlohmann::json Write(int value, FieldWriteContext&) { return value; }
};

template <>
struct FieldCodec<float> {
    static bool Read(float& value, const nlohmann::json& json, FieldReadContext& context) {
        if (!Codec::ReadFloat(json, value)) {
            context.Error(fmt::format("expected a number, got {}", Codec::KindName(json)));
            return false;
        }
        return true;
    }
    static nlohmann::json Write(float value, FieldWriteContext&) { return Codec::Float(value); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& value, const nlohmann::json& json, FieldReadContext& context) {
        if (!json.is_string()) {
            context.Error(fmt::format("expected a string, got {}", Codec::KindName(json)));
            return false;
        }
        value = json.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& value, FieldWriteContext&) { return value; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& value, const nlohmann::json& json, FieldReadContext& context) {
        // The type test comes first because get<std::string> throws on other kinds of JSON. An
        // unknown name and a wrong kind both fall through to the same message.
        if (json.is_string() && EnumFromName(json.get<std::string>(), value)) {
            return true;
        }
        std::string names;
        for (const auto& entry : EnumTraits<E>::entries) {
            // The separator goes before every name but the first, so entries A, B and C give "A,
            // B, C".
            names += names.empty() ? entry.name : std::string(", ") + entry.name;
        }
        context.Error(fmt::format("expected one of {}, got {}", names, json.dump()));
        return false;
    }
    static nlohmann::json Write(E value, FieldWriteContext&) { return EnumName(value); }
};

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(glm::vec2& value, const nlohmann::json& json, FieldReadContext& context) {
        float v[2];
        if (!Codec::ReadFloats(json, v, context, "a 2-vector")) {
            return false;
        }
        // Assigned after both numbers were read, so a failed read leaves the old vector whole.
        value = {v[0], v[1]};
        return true;
    }
    static nlohmann::json Write(const glm::vec2& v, FieldWriteContext&) {
        return {Codec::Float(v.x), Codec::Float(v.y)};
    }
};

template <>
struct FieldCodec<glm::vec3> {
    static bool Read(glm::vec3& value, const nlohmann::json& json, FieldReadContext& context) {
        float v[3];
        if (!Codec::ReadFloats(json, v, context, "a 3-vector")) {
            return false;
        }
        value = {v[0], v[1], v[2]};
        return true;
    }
    static nlohmann::json Write(const glm::vec3& v, FieldWriteContext&) {
        return {Codec::Float(v.x), Codec::Float(v.y), Codec::Float(v.z)};
    }
};

/// Rotations are authored as Euler angles in degrees [x, y, z] or as a quaternion [x, y, z, w];
/// they are written back as the quaternion, which reads back exactly.
template <>
struct FieldCodec<glm::quat> {
    static bool Read(glm::quat& value, const nlohmann::json& json, FieldReadContext& context) {
        // The length picks the form: three numbers are angles, and anything else must pass as a
        // four-number quaternion. Written rotations have four numbers, so they are not taken for
        // angles when read back.
        if (json.is_array() && json.size() == 3) {
            float e[3];
            if (!Codec::ReadFloats(json, e, context, "Euler angles")) {
                return false;
            }
            value = Math::EulerToQuat({e[0], e[1], e[2]});
            return true;
        }
        float q[4];
        if (!Codec::ReadFloats(json, q, context,
                               "a rotation ([x, y, z] degrees or [x, y, z, w])")) {
            return false;
        }
        // The constructor takes w first while the JSON has it last, so [0, 0, 0, 1] becomes w = 1
        // with a zero vector part, the identity.
        const glm::quat raw(q[3], q[0], q[1], q[2]);
        // Rejects a near-zero length before it can be used as the divisor below.
        if (glm::length(raw) < 1e-6f) {
            context.Error("a rotation quaternion must not be zero");
            return false;
        }
        // Re-normalising a unit quaternion in float can move it; only mend clearly unnormalised
        // ones.
        const float length = glm::length(raw);
        // For example [0, 0, 0, 2] has length 2 and is divided down to the identity, while a
        // length of 1.000001 is within the tolerance and keeps its exact bits.
        value = std::abs(length - 1.0f) > 1e-5f ? raw / length : raw;
        return true;
    }
    static nlohmann::json Write(const glm::quat& q, FieldWriteContext&) {
        return {Codec::Float(q.x), Codec::Float(q.y), Codec::Float(q.z), Codec::Float(q.w)};
    }
};

/// Colours as [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static bool Read(Color& value, const nlohmann::json& json, FieldReadContext& context) {
        if (json.is_string()) {
            const std::string text = json.get<std::string>();
            // Seven characters are '#' and six digits, nine are '#' and eight. Checking this first
            // also makes it valid to skip one character and to look at text[0] below, even for an
            // empty string. Eight hex digits fit in 32 bits, so parsing cannot overflow.
            if (text.size() != 7 && text.size() != 9) {
                context.Error(fmt::format("expected a colour as \"#rrggbb\", got \"{}\"", text));
                return false;
            }
            uint32_t bits = 0;
            const auto result =
                std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
            // Parsing stops at the first character that is not a hex digit and still succeeds if
            // it read some before it, so the end pointer must be checked too: "#12345g" is refused
            // that way.
            if (text[0] != '#' || result.ec != std::errc{} ||
                result.ptr != text.data() + text.size()) {
                context.Error(fmt::format("expected a colour as \"#rrggbb\", got \"{}\"", text));
                return false;
            }
            if (text.size() == 7) {
                // Brings the short form to the layout of the long one by adding an opaque alpha
                // byte: "#ff8000" becomes 0xff8000ff, which unpacks to 1, about 0.502, 0 and 1.
                bits = (bits << 8) | 0xffu;
            }
            value = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f,
                     ((bits >> 8) & 0xff) / 255.0f, (bits & 0xff) / 255.0f};
            return true;
        }
        if (json.is_array() && json.size() == 3) {
            float c[3];
            if (!Codec::ReadFloats(json, c, context, "a colour")) {
                return false;
            }
            // Without a fourth number the colour is opaque, as with the six-digit text form.
            value = {c[0], c[1], c[2], 1.0f};
            return true;
        }
        float c[4];
        if (!Codec::ReadFloats(json, c, context, "a colour ([r, g, b, a] from 0 to 1)")) {
            return false;
        }
        value = {c[0], c[1], c[2], c[3]};
        return true;
    }
    static nlohmann::json Write(const Color& c, FieldWriteContext&) {
        return {Codec::Float(c.r), Codec::Float(c.g), Codec::Float(c.b), Codec::Float(c.a)};
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(std::vector<V>& value, const nlohmann::json& json, FieldReadContext& context) {
        if (!json.is_array()) {
            context.Error(fmt::format("expected a list, got {}", Codec::KindName(json)));
            return false;
        }
        value.clear();
        // Sized once, before any element is read: handle elements leave their address with the
        // context, and growing the vector later would move them. Clearing first gives each element
        // a fresh default value instead of one left from the old list.
        value.resize(json.size());
        bool ok = true;
        for (size_t i = 0; i < json.size(); ++i) {
            // Read stands on the left of && so that it runs even after an earlier failure; one
            // pass then reports the problems of all the elements.
            ok = FieldCodec<V>::Read(value[i], json[i], context) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const std::vector<V>& value, FieldWriteContext& context) {
        nlohmann::json array = nlohmann::json::array();
        for (const V& item : value) {
            array.push_back(FieldCodec<V>::Write(item, context));
        }
        return array;
    }
};

template <class V, size_t N>
struct FieldCodec<std::array<V, N>> {
    static bool Read(std::array<V, N>& value, const nlohmann::json& json,
                     FieldReadContext& context) {
        // The size is part of the type, so a shorter or longer list is refused before any element
        // is touched.
        if (!json.is_array() || json.size() != N) {
            context.Error(
                fmt::format("expected a list of exactly {} items, got {}", N, json.dump()));
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < N; ++i) {
            // As for vectors, later items are still read after a bad one.
            ok = FieldCodec<V>::Read(value[i], json[i], context) && ok;
        }
        return ok;
    }
    static nlohmann::json Write(const std::array<V, N>& value, FieldWriteContext& context) {
        nlohmann::json array = nlohmann::json::array();
        for (const V& item : value) {
            array.push_back(FieldCodec<V>::Write(item, context));
        }
        return array;
    }
};

/// References to scene objects: `"#id"`, a path, or `{"object": ..., "component": "Class"}` to
/// pick one component of a class on that object; null for none.
template <class T>
struct FieldCodec<Handle<T>> {
    static bool Read(Handle<T>& value, const nlohmann::json& json, FieldReadContext& context) {
        // Cleared up front, so a null, malformed or unmatched reference leaves the handle empty
        // and not pointing at its previous target.
        value = nullptr;
        if (json.is_null()) {
            return true;
        }
        if (!json.is_string() && !json.is_object()) {
            context.Error(
                fmt::format("expected a reference to a scene object, got {}", json.dump()));
            return false;
        }
        std::string componentClass;
        if (json.is_object() && json.contains("component") && json["component"].is_string()) {
            componentClass = json["component"].get<std::string>();
        }
        // The callback keeps the addresses of the field and the context, so both must stay alive
        // and in place until references are resolved. The class name is copied instead, because
        // the local is gone by then.
        Handle<T>* target = &value;
        FieldReadContext* reader = &context;
        context.DeferObjectReference(json, [target, reader, componentClass](GameObject* object) {
            if (object == nullptr) {
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = object;
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = &object->GetTransform();
            } else {
                // Takes the first component, in the object's own order, that passes the class
                // filter and converts to T. The filter uses IsA, so a derived class also satisfies
                // a named base; without a class name the conversion alone decides.
                T* match = nullptr;
                for (const auto& component : object->Components()) {
                    if (!componentClass.empty() &&
                        !component->GetType().IsA(*TypeOrNull(componentClass))) {
                        continue;
                    }
                    if ((match = dynamic_cast<T*>(component.get())) != nullptr) {
                        break;
                    }
                }
                if (match == nullptr) {
                    reader->Error(fmt::format("object '{}' has no {}component of the needed kind",
                                              object->Name(),
                                              componentClass.empty() ? "" : componentClass + " "));
                    return;
                }
                *target = match;
            }
        });
        // Says that the reference was well formed; whether it matches an object is not known yet.
        return true;
    }
    static nlohmann::json Write(const Handle<T>& value, FieldWriteContext& context) {
        T* target = value.Get();
        if (target == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return context.ObjectReference(target);
        } else {
            // The cast reaches the owning object when T is a base or interface; a target that is
            // no component is written as null.
            const auto* component = dynamic_cast<const Component*>(target);
            if (component == nullptr) {
                return nullptr;
            }
            nlohmann::json reference = context.ObjectReference(&component->GetGameObject());
            if constexpr (std::is_same_v<T, Transform>) {
                // An object has one transform to return, so the object reference is enough.
                return reference;
            } else {
                // Writes the run-time class, not T: a handle to a base class that points at a
                // derived component names the derived one, which narrows the search on reading.
                // The braces form a JSON object because each inner pair starts with a string.
                return {{"object", reference}, {"component", component->GetType().Name()}};
            }
        }
    }

private:
    // Never returns null, which lets the filter dereference the result. An unregistered name
    // yields the Component base type.
    static const TypeInfo* TypeOrNull(const std::string& name) {
        const TypeInfo* type = TypeRegistry::Find(name);
        return type != nullptr ? type : &Component::StaticType();
    }
};

/// References to shared assets by their path under the assets folder; null for none.
template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static bool Read(std::shared_ptr<A>& value, const nlohmann::json& json,
                     FieldReadContext& context) {
        value = nullptr;
        if (json.is_null()) {
            return true;
        }
        if (!json.is_string()) {
            context.Error(fmt::format("expected an asset path, got {}", json.dump()));
            return false;
        }
        std::shared_ptr<Asset> asset = context.LoadAsset(json.get<std::string>(), A::StaticType());
        // No message here, since LoadAsset reports its own failures.
        if (asset == nullptr) {
            return false;
        }
        // The shared asset at a path may be of another class than this field needs, so the type is
        // checked after loading. The cast shares ownership with `asset`, and a mismatch leaves the
        // field null.
        value = std::dynamic_pointer_cast<A>(asset);
        if (value == nullptr) {
            context.Error(fmt::format("asset '{}' is a {}, not a {}", json.get<std::string>(),
                                      asset->GetType().Name(), A::StaticType().Name()));
            return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<A>& value, FieldWriteContext& context) {
        return value != nullptr ? context.AssetReference(value.get()) : nlohmann::json(nullptr);
    }
};

}  // namespace Engine
