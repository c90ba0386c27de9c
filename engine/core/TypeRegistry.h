#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace Engine {

/// Every class that scene files and configuration assets may name joins this registry. Each
/// module registers its classes in one function (`RegisterPhysicsTypes`, ...), called once by
/// whoever assembles the game or a test.
class TypeRegistry {
public:
    static void Add(const TypeInfo& type);
    template <class T>
    static void Register() {
        Add(T::StaticType());
    }
    /// The registered type of that name, or nullptr.
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

}  // namespace Engine
