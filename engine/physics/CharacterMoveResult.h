#pragma once

#include <cstdint>

namespace Engine {

/// Where a character controller touched something during one Move, as bits.
enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1 << 0,
    Above = 1 << 1,
    Below = 1 << 2,
};

inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when every bit of `bits` is set in `flags`.
inline bool HasFlags(CollisionFlags flags, CollisionFlags bits) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(bits)) == static_cast<uint8_t>(bits);
}

/// The outcome of one character Move.
struct CharacterMoveResult {
    CollisionFlags Flags = CollisionFlags::None;
    bool IsGrounded = false;  ///< Stood on walkable ground at the end of the move.
};

}  // namespace Engine
