#pragma once

#include <cstdint>

namespace Engine::PhysicsLayers {

inline constexpr int Count = 32;
/// Bodies on this layer are skipped by queries that use the default mask.
inline constexpr int IgnoreRaycast = 2;
inline constexpr uint32_t All = 0xFFFFFFFFu;
/// The mask queries use unless told otherwise: every layer except IgnoreRaycast.
inline constexpr uint32_t DefaultQueryMask = All & ~(1u << IgnoreRaycast);

/// The mask bit of one layer (0..31).
constexpr uint32_t Bit(int layer) {
    return 1u << static_cast<uint32_t>(layer);
}

}  // namespace Engine::PhysicsLayers
