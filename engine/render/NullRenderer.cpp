#include "engine/render/NullRenderer.h"

#include "engine/render/PictureReader.h"

namespace Engine {

std::shared_ptr<Mesh> NullRenderer::UploadMesh(const MeshData& data) {
    return std::make_shared<Mesh>(data, nullptr);
}

// Nothing is drawn, so no texture keeps pixels: a picture's size is all that is read here.
std::shared_ptr<Texture> NullRenderer::CreateTexture(int width, int height) {
    return std::make_shared<Texture>(width, height, nullptr, TexturePixels::SizeOnly);
}

Result<std::shared_ptr<Texture>> NullRenderer::ReadTexture(AssetStream& file) {
    // Only the size is needed without a GPU, but a missing or broken file is still an error.
    const Result<glm::ivec2> size = ReadPictureSize(file);
    if (!size.Ok()) {
        return Failure{size.Error()};
    }
    return CreateTexture(size.Value().x, size.Value().y);
}

Result<std::shared_ptr<Font>> NullRenderer::ReadFont(AssetStream& file) {
    return Font::Read(file, [](int width, int height) {
        return std::make_shared<Texture>(width, height, nullptr, TexturePixels::SizeOnly);
    });
}

void NullRenderer::SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material&,
                              const glm::mat4&) {
    // A null mesh is ignored and not counted.
    if (mesh) {
        ++_frame.MeshesSubmitted;
    }
}

std::string NullRenderer::SaveScreenshot(const std::string& path) {
    return "No screenshot '" + path + "': the headless renderer draws nothing";
}

}  // namespace Engine
