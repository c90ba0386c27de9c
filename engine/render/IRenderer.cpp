/*
 * Opens a loose file and passes its stream to the renderer's own ReadTexture() or ReadFont(). When
 * opening fails, the stream's error comes back in a Failure and nothing is read.
 */
#include "engine/render/IRenderer.h"

namespace Engine {

Result<std::shared_ptr<Texture>> IRenderer::LoadTexture(const std::string& path) {
    Result<AssetStream> file = AssetStream::OpenFile(path);
    if (!file.Ok()) {
        return Failure{"Could not read image: " + file.Error()};
    }
    return ReadTexture(file.Value());
}

Result<std::shared_ptr<Font>> IRenderer::LoadFont(const std::string& path) {
    Result<AssetStream> file = AssetStream::OpenFile(path);
    if (!file.Ok()) {
        return Failure{"Could not open font: " + file.Error()};
    }
    return ReadFont(file.Value());
}

}  // namespace Engine
