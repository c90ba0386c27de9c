#include "engine/core/TypeRegistry.h"

namespace Engine {
namespace {

std::map<std::string, const TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    return types;
}

}  // namespace

void TypeRegistry::Add(const TypeInfo& type) {
    // Register bases too, so a look-up by the base's name (abstract or not) finds it.
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        Types().emplace(t->Name(), t);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const auto it = Types().find(name);
    return it != Types().end() ? it->second : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, type] : Types()) {
        all.push_back(type);
    }
    return all;
}

}  // namespace Engine
