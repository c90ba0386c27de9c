/*
 * Answers queries on type descriptions by walking the chain of base pointers, and passes field
 * values to their codecs. Name look-ups go from the class itself up to its root, so the nearest
 * declaration wins, while AllFields lists the bases first.
 */
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"

namespace Engine {

bool FieldInfo::read(EngineObject& object, const nlohmann::json& value,
                     FieldReadContext& context) const {
    return codec->Read(address(object), value, context);
}

nlohmann::json FieldInfo::write(const EngineObject& object, FieldWriteContext& context) const {
    return codec->Write(address(object), context);
}

TypeInfo::TypeInfo(std::string name, const TypeInfo* base, Kind kind)
    : _name(std::move(name)), _base(base), _kind(kind) {}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->_base) {
        // BuildType keeps one static TypeInfo per class, so comparing addresses is enough.
        if (type == &other) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Component> TypeInfo::CreateComponent() const {
    // Null for a type without a component factory, such as an abstract class or an asset.
    return _createComponent ? _createComponent() : nullptr;
}

std::shared_ptr<Asset> TypeInfo::CreateAsset() const {
    return _createAsset ? _createAsset() : nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    // With a and b in the base and c here, the result is a, b, c. The pointers lead into the
    // _fields vectors, so they hold only while no field is added.
    std::vector<const FieldInfo*> fields =
        _base != nullptr ? _base->AllFields() : std::vector<const FieldInfo*>{};
    for (const FieldInfo& field : _fields) {
        fields.push_back(&field);
    }
    return fields;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->_base) {
        for (const FieldInfo& field : type->_fields) {
            if (field.name == name) {
                return &field;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* type = this; type != nullptr; type = type->_base) {
        for (const MethodInfo& method : type->_methods) {
            if (method.name == name) {
                return &method;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine
