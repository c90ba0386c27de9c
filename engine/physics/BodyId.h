#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

/// Names one body of a PhysicsWorld. A default-constructed id is empty; an id whose body was
/// destroyed stays stale forever because its generation never comes back.
struct BodyId {
    uint32_t Index = 0;
    uint32_t Generation = 0;  ///< 0 means empty.

    /// True when the id was ever issued; says nothing about whether the body still lives
    /// (ask PhysicsWorld::IsAlive).
    bool IsValid() const { return Generation != 0; }

    friend bool operator==(BodyId a, BodyId b) = default;
};

}  // namespace Engine

template <>
struct std::hash<Engine::BodyId> {
    size_t operator()(Engine::BodyId id) const noexcept {
        return std::hash<uint64_t>{}((uint64_t{id.Generation} << 32) | id.Index);
    }
};
