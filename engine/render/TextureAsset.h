#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetStream.h"
#include "engine/core/Asset.h"
#include "engine/core/Result.h"

namespace Engine {

class IRenderer;
class Texture;

/// A picture as scenes and configuration assets name it (a `.png` under the assets folder),
/// shared by every renderer, sprite and image that uses it. Loaded once per path with
/// LoadTextureAsset(). An asset without a texture (made by the registry before loading, or in
/// code) is valid and draws as white.
class TextureAsset : public Asset {
    ENGINE_OBJECT(TextureAsset, Asset)
public:
    TextureAsset() = default;
    /// Wraps a texture made elsewhere (for instance with RuntimeTexture::Create).
    static std::shared_ptr<TextureAsset> FromTexture(std::shared_ptr<Engine::Texture> texture,
                                                     std::string assetPath = {});

    /// The texture, or null.
    const std::shared_ptr<Engine::Texture>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Engine::Texture> texture) { _texture = std::move(texture); }

    int Width() const;
    int Height() const;

private:
    std::shared_ptr<Engine::Texture> _texture;
};

/// Reads the PNG in `file` and wraps it as the asset `assetPath` (the path scenes use).
/// With a drawing `renderer` the picture is uploaded at once; with a headless one only its size
/// is read (no picture is decoded); without a renderer its pixels are kept, on the CPU. Never
/// throws; a broken file comes back as Error, naming the file.
Result<std::shared_ptr<TextureAsset>> ReadTextureAsset(IRenderer* renderer, AssetStream& file,
                                                       std::string assetPath);
/// The same from the loose file at `filePath`; a missing file is an Error too.
Result<std::shared_ptr<TextureAsset>> LoadTextureAsset(IRenderer* renderer,
                                                       const std::string& filePath,
                                                       std::string assetPath);

}  // namespace Engine
