#include "engine/render/TextureAsset.h"

#include <vector>

#include <stb/stb_image.h>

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
Result<std::shared_ptr<Texture>> DecodeOnCpu(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return Failure{"Could not read image '" + path + "': " + stbi_failure_reason()};
    }
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels + static_cast<std::size_t>(height - 1 - y) * row, row,
                    bottomUp.data() + static_cast<std::size_t>(y) * row);
    }
    stbi_image_free(pixels);
    auto texture = std::make_shared<Texture>(width, height, nullptr);
    texture->SetPixelsRgba8(bottomUp);
    texture->Apply();
    return texture;
}

}  // namespace

Result<std::shared_ptr<TextureAsset>> LoadTextureAsset(IRenderer* renderer,
                                                       const std::string& filePath,
                                                       std::string assetPath) {
    Result<std::shared_ptr<Texture>> texture =
        renderer != nullptr ? renderer->LoadTexture(filePath) : DecodeOnCpu(filePath);
    if (!texture.Ok()) {
        return Failure{texture.Error()};
    }
    return TextureAsset::FromTexture(std::move(texture).Value(), std::move(assetPath));
}

}  // namespace Engine
