#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture.h"

namespace Engine {

/// How a surface looks. Colors are linear, 0..1 per channel.
struct Material {
    /// Multiplies the base texture; its alpha is the opacity of translucent surfaces.
    glm::vec4 BaseColor{1.0f};
    /// Optional; white when empty.
    std::shared_ptr<Texture> BaseTexture;
    /// Repeats the base texture this many times across the mesh's texture coordinates.
    glm::vec2 UvScale{1.0f};
    /// Light the surface gives off by itself, added after lighting (alpha unused).
    glm::vec4 EmissiveColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Strength of the highlight (0 = fully matte) and its tightness (higher = smaller, sharper).
    float Specular = 0.15f;
    float Shininess = 24.0f;
    /// Blends with what is behind it using the alpha of the base color and texture; drawn after
    /// every opaque surface, farthest first, and casts no shadow.
    bool Translucent = false;
    /// Ignores lights and fog: shows base color times texture plus emissive as it is.
    bool Unlit = false;
    /// Draws both sides of each triangle (leaves, cloth, thin panels).
    bool DoubleSided = false;
    /// Takes part in the shadow maps.
    bool CastsShadows = true;
    /// Drawn after the rest of the scene over a cleared depth buffer, so that nothing of the
    /// scene hides it (the torch in the player's hand, which would otherwise cut into a wall
    /// he stands close to).
    bool InFront = false;
};

}  // namespace Engine
