#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"

// The codecs themselves live in FieldCodecs.cpp: a class declaring its fields here builds only
// the small accessors below, never the JSON library.

namespace Engine {

class Asset;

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

/// `Read` and `Write` on a value of type V, through its codec. Writing returns JSON by value, so
/// only code that includes the JSON library calls it.
template <class V>
struct FieldCodecCalls {
    static bool Read(V& value, const nlohmann::json& json, FieldReadContext& context) {
        return FieldCodec<V>::Codec().Read(&value, json, context);
    }
    template <class Json = nlohmann::json>
    static Json Write(const V& value, FieldWriteContext& context) {
        return FieldCodec<V>::Codec().Write(&value, context);
    }
};

template <>
struct FieldCodec<bool> : FieldCodecCalls<bool> {
    static const ValueCodec& Codec();
};
template <>
struct FieldCodec<int> : FieldCodecCalls<int> {
    static const ValueCodec& Codec();
};
template <>
struct FieldCodec<float> : FieldCodecCalls<float> {
    static const ValueCodec& Codec();
};
template <>
struct FieldCodec<std::string> : FieldCodecCalls<std::string> {
    static const ValueCodec& Codec();
};
template <>
struct FieldCodec<glm::vec2> : FieldCodecCalls<glm::vec2> {
    static const ValueCodec& Codec();
};
template <>
struct FieldCodec<glm::vec3> : FieldCodecCalls<glm::vec3> {
    static const ValueCodec& Codec();
};
/// Rotations are authored as Euler angles in degrees [x, y, z] or as a quaternion [x, y, z, w];
/// they are written back as the quaternion, which reads back exactly.
template <>
struct FieldCodec<glm::quat> : FieldCodecCalls<glm::quat> {
    static const ValueCodec& Codec();
};
/// Colors as [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> : FieldCodecCalls<Color> {
    static const ValueCodec& Codec();
};

/// An enumeration by the names of its EnumTraits table; a value outside it is written as its
/// number.
class EnumCodec final : public ValueCodec {
public:
    struct Access {
        long long (*get)(const void* value);
        void (*set)(void* value, long long number);
    };
    EnumCodec(std::vector<std::pair<long long, const char*>> names, Access access)
        : _names(std::move(names)), _access(access) {}
    bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const override;
    nlohmann::json Write(const void* value, FieldWriteContext& context) const override;

private:
    std::vector<std::pair<long long, const char*>> _names;
    Access _access;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : FieldCodecCalls<E> {
    static const ValueCodec& Codec() {
        static const EnumCodec codec(
            Names(), {[](const void* value) {
                          return static_cast<long long>(*static_cast<const E*>(value));
                      },
                      [](void* value, long long number) {
                          *static_cast<E*>(value) = static_cast<E>(number);
                      }});
        return codec;
    }

private:
    static std::vector<std::pair<long long, const char*>> Names() {
        std::vector<std::pair<long long, const char*>> names;
        for (const auto& entry : EnumTraits<E>::entries) {
            names.emplace_back(static_cast<long long>(entry.value), entry.name);
        }
        return names;
    }
};

/// A list of values of one codec: any length (a vector), or exactly `fixedSize` (an array).
class ListCodec final : public ValueCodec {
public:
    struct Access {
        std::size_t (*size)(const void* list);
        /// Empties a vector and makes room for `size` default values; not used for arrays.
        void (*reset)(void* list, std::size_t size);
        void* (*at)(void* list, std::size_t index);
    };
    ListCodec(const ValueCodec& element, Access access, std::size_t fixedSize)
        : _element(element), _access(access), _fixedSize(fixedSize) {}
    bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const override;
    nlohmann::json Write(const void* value, FieldWriteContext& context) const override;

private:
    const ValueCodec& _element;
    Access _access;
    std::size_t _fixedSize;  // 0 for a vector
};

template <class V>
struct FieldCodec<std::vector<V>> : FieldCodecCalls<std::vector<V>> {
    static const ValueCodec& Codec() {
        static const ListCodec codec(
            FieldCodec<V>::Codec(),
            {[](const void* list) { return static_cast<const std::vector<V>*>(list)->size(); },
             [](void* list, std::size_t size) {
                 auto& values = *static_cast<std::vector<V>*>(list);
                 values.clear();
                 values.resize(size);
             },
             [](void* list, std::size_t index) -> void* {
                 return &(*static_cast<std::vector<V>*>(list))[index];
             }},
            0);
        return codec;
    }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> : FieldCodecCalls<std::array<V, N>> {
    static_assert(N > 0);
    static const ValueCodec& Codec() {
        static const ListCodec codec(FieldCodec<V>::Codec(),
                                     {[](const void*) { return N; }, nullptr,
                                      [](void* list, std::size_t index) -> void* {
                                          return &(*static_cast<std::array<V, N>*>(list))[index];
                                      }},
                                     N);
        return codec;
    }
};

/// References to scene objects: `"#id"`, a path, or `{"object": ..., "component": "Class"}` to
/// pick one component of a class on that object; null for none.
class ReferenceCodec final : public ValueCodec {
public:
    enum class Target { Object, Transform, Component };
    struct Access {
        Target target;
        /// Whether a component is of the referenced kind.
        bool (*accepts)(const Component& component);
        /// Points the handle at `target` (nullptr clears it).
        void (*set)(void* handle, EngineObject* target);
        const EngineObject* (*get)(const void* handle);
    };
    explicit ReferenceCodec(Access access) : _access(access) {}
    bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const override;
    nlohmann::json Write(const void* value, FieldWriteContext& context) const override;

private:
    Access _access;
};

template <class T>
struct FieldCodec<Handle<T>> : FieldCodecCalls<Handle<T>> {
    static const ValueCodec& Codec() {
        static const ReferenceCodec codec({Kind(), &Accepts, &Set, &Get});
        return codec;
    }

private:
    static constexpr ReferenceCodec::Target Kind() {
        if constexpr (std::is_same_v<T, GameObject>) {
            return ReferenceCodec::Target::Object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return ReferenceCodec::Target::Transform;
        } else {
            return ReferenceCodec::Target::Component;
        }
    }
    static bool Accepts(const Component& component) {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
            return false;
        } else {
            return dynamic_cast<const T*>(&component) != nullptr;
        }
    }
    static void Set(void* handle, EngineObject* target) {
        auto& value = *static_cast<Handle<T>*>(handle);
        if (target == nullptr) {
            value = nullptr;
        } else if constexpr (std::is_base_of_v<EngineObject, T>) {
            value = static_cast<T*>(target);
        } else {
            value = dynamic_cast<T*>(target);
        }
    }
    static const EngineObject* Get(const void* handle) {
        return ReferenceField<Handle<T>>::Target(*static_cast<const Handle<T>*>(handle));
    }
};

/// References to shared assets by their path under the assets folder; null for none.
class AssetCodec final : public ValueCodec {
public:
    struct Access {
        const TypeInfo& (*type)();
        /// Keeps `asset` when it is of the field's class; clears the field and returns false
        /// otherwise.
        bool (*set)(void* pointer, const std::shared_ptr<Asset>& asset);
        const Asset* (*get)(const void* pointer);
    };
    explicit AssetCodec(Access access) : _access(access) {}
    bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const override;
    nlohmann::json Write(const void* value, FieldWriteContext& context) const override;

private:
    Access _access;
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>>
    : FieldCodecCalls<std::shared_ptr<A>> {
    static const ValueCodec& Codec() {
        static const AssetCodec codec(
            {&A::StaticType,
             [](void* pointer, const std::shared_ptr<Asset>& asset) {
                 auto& value = *static_cast<std::shared_ptr<A>*>(pointer);
                 value = std::dynamic_pointer_cast<A>(asset);
                 return value != nullptr;
             },
             [](const void* pointer) -> const Asset* {
                 return static_cast<const std::shared_ptr<A>*>(pointer)->get();
             }});
        return codec;
    }
};

}  // namespace Engine
