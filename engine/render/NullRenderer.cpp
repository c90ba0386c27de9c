#include "engine/render/NullRenderer.h"

#include <stb/stb_image.h>

namespace Engine {

std::shared_ptr<Mesh> NullRenderer::UploadMesh(const MeshData& data) {
    return std::make_shared<Mesh>(data, nullptr);
}

std::shared_ptr<Texture> NullRenderer::CreateTexture(int width, int height) {
    return std::make_shared<Texture>(width, height, nullptr);
}

Result<std::shared_ptr<Texture>> NullRenderer::LoadTexture(const std::string& path) {
    // Only the size is needed without a GPU, but a missing or broken file is still an error.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
        return Failure{"Could not read image '" + path + "': " + stbi_failure_reason()};
    }
    return CreateTexture(width, height);
}

Result<std::shared_ptr<Font>> NullRenderer::LoadFont(const std::string& path) {
    return Font::Load(path, [](int width, int height) {
        return std::make_shared<Texture>(width, height, nullptr);
    });
}

void NullRenderer::SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material&,
                              const glm::mat4&) {
    if (mesh) {
        ++_frame.MeshesSubmitted;
    }
}

std::string NullRenderer::SaveScreenshot(const std::string& path) {
    return "No screenshot '" + path + "': the headless renderer draws nothing";
}

}  // namespace Engine
