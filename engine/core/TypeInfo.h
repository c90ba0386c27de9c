#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class EngineObject;
class Component;
class Asset;
class FieldReadContext;
class FieldWriteContext;
class TypeInfo;

/// Reads and writes the values of one field type through their address; one shared instance per
/// type, defined with the codecs (FieldCodecs.h), so that declaring a field needs no JSON.
class ValueCodec {
public:
    virtual ~ValueCodec() = default;
    /// Reads the authored value; reports problems through the context and returns false when
    /// the value did not fit.
    virtual bool Read(void* value, const nlohmann::json& json, FieldReadContext& context) const = 0;
    virtual nlohmann::json Write(const void* value, FieldWriteContext& context) const = 0;
};

/// One serialized field of a component or configuration asset, with type-erased access.
struct FieldInfo {
    std::string name;
    /// Where the field lives in an object of its class.
    std::function<void*(const EngineObject&)> address;
    const ValueCodec* codec = nullptr;
    /// For a reference field (a Handle): the object it refers to now, nullptr when unset.
    /// Empty for other fields.
    std::function<const EngineObject*(const EngineObject&)> referenced = {};
    /// For a reference field: the class it refers to, when that class is registered.
    const TypeInfo* (*referencedType)() = nullptr;

    /// Reads the authored value into the object; reports problems through the context and
    /// returns false when the value did not fit.
    bool read(EngineObject& object, const nlohmann::json& value, FieldReadContext& context) const;
    nlohmann::json write(const EngineObject& object, FieldWriteContext& context) const;
};

/// A parameterless method that animations and scheduled calls reach by name.
struct MethodInfo {
    std::string name;
    std::function<void(EngineObject&)> invoke;
};

/// What the registry knows of one class: its name, its direct base, how to make one, and its
/// serialized fields and named methods (its own, in declaration order; bases are searched too).
class TypeInfo {
public:
    enum class Kind { Object, Component, Asset };

    TypeInfo(std::string name, const TypeInfo* base, Kind kind);

    const std::string& Name() const { return _name; }
    const TypeInfo* Base() const { return _base; }
    Kind GetKind() const { return _kind; }

    /// True for this type and every type derived from it.
    bool IsA(const TypeInfo& other) const;

    bool CanCreate() const {
        return static_cast<bool>(_createComponent) || static_cast<bool>(_createAsset);
    }
    std::unique_ptr<Component> CreateComponent() const;
    std::shared_ptr<Asset> CreateAsset() const;

    /// Own fields only, in declaration order.
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    /// Fields of the bases first, then this type's.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

    // Filled by TypeBuilder while the type is built.
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    std::function<std::unique_ptr<Component>()> _createComponent;
    std::function<std::shared_ptr<Asset>()> _createAsset;

private:
    std::string _name;
    const TypeInfo* _base;
    Kind _kind;
};

}  // namespace Engine
