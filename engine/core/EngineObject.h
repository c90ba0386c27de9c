#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

class TypeInfo;

/// Identifies one engine object for its whole life. Once the object is destroyed its slot's
/// generation moves on, so every id kept to it stops resolving.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// Base of everything the engine owns and hands out handles to: scene objects, components and
/// assets. Registers itself in a slot table on construction and leaves it on destruction.
class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    ObjectId Id() const { return _id; }

    /// The run-time class, as registered with the type registry.
    virtual const TypeInfo& GetType() const = 0;

    /// The live object behind `id`, or nullptr once it has been destroyed.
    static EngineObject* Resolve(ObjectId id);
    /// How many engine objects are alive; used by leak checks.
    static size_t LiveCount();

private:
    ObjectId _id;
};

}  // namespace Engine
