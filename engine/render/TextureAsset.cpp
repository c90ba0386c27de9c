#include "engine/render/TextureAsset.h"

#include <vector>

#include "engine/render/PictureReader.h"

#include "engine/render/IRenderer.h"
#include "engine/render/Texture.h"

namespace Engine {

std::shared_ptr<TextureAsset> TextureAsset::FromTexture(std::shared_ptr<Engine::Texture> texture,
                                                        std::string assetPath) {
    auto asset = std::make_shared<TextureAsset>();
    asset->_texture = std::move(texture);
    asset->SetAssetPath(std::move(assetPath));
    return asset;
}

// An asset without a texture measures 0 by 0, although a real texture is at least 1 by 1.
int TextureAsset::Width() const {
    return _texture ? _texture->GetWidth() : 0;
}

int TextureAsset::Height() const {
    return _texture ? _texture->GetHeight() : 0;
}

namespace {

// Without any renderer (a tool reading pictures), a load decodes on the CPU so that GetPixel
// reads the picture. A renderer that draws nothing keeps only the sizes: a headless run never
// shows a picture, and nothing in the game reads a loaded one's pixels.
Result<std::shared_ptr<Texture>> DecodeOnCpu(AssetStream& file) {
    Result<DecodedPicture> picture = DecodePicture(file);
    if (!picture.Ok()) {
        return Failure{picture.Error()};
    }
    auto texture = std::make_shared<Texture>(picture.Value().Width, picture.Value().Height, nullptr);
    texture->SetPixelsRgba8(picture.Value().Rgba);
    texture->Apply();
    return texture;
}

}  // namespace

Result<std::shared_ptr<TextureAsset>> ReadTextureAsset(IRenderer* renderer, AssetStream& file,
                                                       std::string assetPath) {
    Result<std::shared_ptr<Texture>> texture =
        renderer != nullptr ? renderer->ReadTexture(file) : DecodeOnCpu(file);
    if (!texture.Ok()) {
        return Failure{texture.Error()};
    }
    return TextureAsset::FromTexture(std::move(texture).Value(), std::move(assetPath));
}

Result<std::shared_ptr<TextureAsset>> LoadTextureAsset(IRenderer* renderer,
                                                       const std::string& filePath,
                                                       std::string assetPath) {
    Result<AssetStream> file = AssetStream::OpenFile(filePath);
    if (!file.Ok()) {
        return Failure{"Could not read image: " + file.Error()};
    }
    return ReadTextureAsset(renderer, file.Value(), std::move(assetPath));
}

}  // namespace Engine
