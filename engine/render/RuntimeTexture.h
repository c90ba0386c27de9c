#pragma once

#include <memory>

namespace Engine {

class Texture;
class World;

/// Textures that game code makes while it runs: create one at a size, fill it with
/// Texture::SetPixel(), call Texture::Apply(), and show it with Sprite::Create() on an image
/// widget or as a MeshRenderer's texture (TextureAsset::FromTexture).
///
/// Making a fresh texture often (a noise overlay makes a 40x40 one ten times a second) is
/// fine: when the last holder drops the old one its GPU storage goes back to the renderer's
/// pool and the next texture of that size reuses it, so nothing stalls or grows.
class RuntimeTexture {
public:
    /// A transparent black texture of `width` x `height` (at least 1x1) from the RenderSystem
    /// of `world` (or the current world when null); without one, a CPU-only texture that keeps
    /// its pixels and draws nothing.
    static std::shared_ptr<Texture> Create(int width, int height, const World* world = nullptr);
};

}  // namespace Engine
