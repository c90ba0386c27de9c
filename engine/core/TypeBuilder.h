/*
 * Builds the run-time description of a class from its C++ declaration. The first call of the
 * StaticType that ENGINE_OBJECT adds to a class gets the base's TypeInfo, then runs BuildType,
 * which sets the kind, stores a factory where the class can be made and hands a TypeBuilder to its
 * Reflect. Reflect's Field and Method calls append type-erased accessors, which cast an
 * EngineObject back to the class and apply the member pointer.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/TypeInfo.h"

namespace Engine {

class Component;
class Asset;

/// Converts one field type to and from its JSON form: `Codec()` gives its ValueCodec, `Read` and
/// `Write` call it on a value. Specialised in FieldCodecs.h, which a class declaring fields
/// includes beside its Reflect.
template <class V, class Enable = void>
struct FieldCodec;

/// Declares the serialized fields and named methods of `C` from its static `Reflect` function:
///
///     void Raycaster::Reflect(Engine::TypeBuilder<Raycaster>& type) {
///         type.Field("_rayLength", &Raycaster::_rayLength).Method("Cast", &Raycaster::Cast);
///     }
template <class V>
struct ReferenceField {
    static constexpr bool IsReference = false;
};
template <class T>
class Handle;
template <class T>
struct ReferenceField<Handle<T>> {
    static constexpr bool IsReference = true;
    static const EngineObject* Target(const Handle<T>& handle) {
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return handle.Get();
        } else {
            // T does not derive from EngineObject, as with a plain interface, so the object behind
            // the handle is found by a run-time cast; the result is null when that object is no
            // EngineObject.
            return dynamic_cast<const EngineObject*>(handle.Get());
        }
    }
    static const TypeInfo* Type() {
        if constexpr (requires { T::StaticType(); }) {
            return &T::StaticType();
        } else {
            return nullptr;
        }
    }
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : _type(type) {}

    template <class V, class Owner>
    TypeBuilder& Field(std::string name, V Owner::*member) {
        // Owner may be a base of C, since &C::member has the base's type when the member is
        // inherited.
        static_assert(std::is_base_of_v<Owner, C>);
        // The accessor takes a const object yet returns a writable address, so one function serves
        // both FieldInfo::read and FieldInfo::write; write through it only when the object itself
        // is not const. The static_cast is unchecked: callers must pass a C or a class derived
        // from it.
        _type._fields.push_back(FieldInfo{std::move(name),
                                          [member](const EngineObject& object) -> void* {
                                              return const_cast<V*>(
                                                  &(static_cast<const C&>(object).*member));
                                          },
                                          &FieldCodec<V>::Codec()});
        if constexpr (ReferenceField<V>::IsReference) {
            FieldInfo& field = _type._fields.back();
            field.referenced = [member](const EngineObject& object) {
                return ReferenceField<V>::Target(static_cast<const C&>(object).*member);
            };
            // Stores the function's address without calling it: a class with a Handle to itself
            // would otherwise re-enter its own StaticType while that static is still being
            // initialised.
            field.referencedType = &ReferenceField<V>::Type;
        }
        return *this;
    }

    template <class Owner>
    TypeBuilder& Method(std::string name, void (Owner::*method)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        _type._methods.push_back(MethodInfo{std::move(name), [method](EngineObject& object) {
                                                (static_cast<C&>(object).*method)();
                                            }});
        return *this;
    }

private:
    TypeInfo& _type;
};

// Must run once per T. The static below is constructed a single time, but the code after it runs
// on every call and would append the same fields and methods again; StaticType ensures this by
// keeping the result in a static of its own.
template <class T>
const TypeInfo& BuildType(const char* name, const TypeInfo* base) {
    constexpr bool isComponent = std::is_base_of_v<Component, T>;
    constexpr bool isAsset = std::is_base_of_v<Asset, T>;
    static TypeInfo type(name, base,
                         isComponent ? TypeInfo::Kind::Component
                                     : (isAsset ? TypeInfo::Kind::Asset : TypeInfo::Kind::Object));
    // Abstract classes and those without an accessible default constructor get no factory, so
    // CanCreate is false for them.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if constexpr (isComponent) {
            type._createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (isAsset) {
            type._createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        }
    }
    // A Reflect inherited from a base does not match, because it takes a TypeBuilder of the base,
    // which is an unrelated type. The base's fields are therefore not copied into this type;
    // look-ups reach them through the base pointer.
    if constexpr (requires(TypeBuilder<T> & builder) { T::Reflect(builder); }) {
        TypeBuilder<T> builder(type);
        T::Reflect(builder);
    }
    return type;
}

}  // namespace Engine

/// Joins a class to the type registry's world: its run-time class, its direct base, its
/// factory and its `static void Reflect(Engine::TypeBuilder<ClassName>&)`, if it has one.
#define ENGINE_OBJECT(ClassName, BaseName)                                       \
public:                                                                          \
    using Super = BaseName;                                                      \
    static const ::Engine::TypeInfo& StaticType() {                              \
        static const ::Engine::TypeInfo& type =                                  \
            ::Engine::BuildType<ClassName>(#ClassName, &BaseName::StaticType()); \
        return type;                                                             \
    }                                                                            \
    const ::Engine::TypeInfo& GetType() const override {                         \
        return StaticType();                                                     \
    }                                                                            \
                                                                                 \
private:

/// For a class template such as a singleton base: `name` is built at run time.
#define ENGINE_OBJECT_NAMED(ClassName, BaseName, NameExpression)                   \
public:                                                                            \
    using Super = BaseName;                                                        \
    static const ::Engine::TypeInfo& StaticType() {                                \
        static const std::string name = NameExpression;                            \
        static const ::Engine::TypeInfo& type =                                    \
            ::Engine::BuildType<ClassName>(name.c_str(), &BaseName::StaticType()); \
        return type;                                                               \
    }                                                                              \
    const ::Engine::TypeInfo& GetType() const override {                           \
        return StaticType();                                                       \
    }                                                                              \
                                                                                   \
private:
