#pragma once

// A renderer for tests that watch what the engine hands over: pictures, meshes and fonts come
// from a NullRenderer, every drawing call does nothing. A test overrides only the calls it watches.

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/NullRenderer.h"

namespace Engine::Testing {

class StandInRenderer : public IRenderer {
public:
    explicit StandInRenderer(glm::ivec2 size = {1280, 720}) : _inner(size) {}

    bool IsDrawing() const override { return false; }
    std::shared_ptr<Mesh> UploadMesh(const MeshData& data) override {
        return _inner.UploadMesh(data);
    }
    std::shared_ptr<Texture> CreateTexture(int width, int height) override {
        return _inner.CreateTexture(width, height);
    }
    Result<std::shared_ptr<Texture>> ReadTexture(AssetStream& file) override {
        return _inner.ReadTexture(file);
    }
    Result<std::shared_ptr<Font>> ReadFont(AssetStream& file) override { return _inner.ReadFont(file); }
    void BeginFrame(const CameraView&) override {}
    void SetLighting(const FrameLighting&) override {}
    void SubmitMesh(const std::shared_ptr<Mesh>&, const Material&, const glm::mat4&) override {}
    void DrawSprite(const Sprite&, const glm::vec2&, const glm::vec2&, const glm::vec4&) override {}
    void DrawRect(const glm::vec2&, const glm::vec2&, const glm::vec4&) override {}
    void DrawText(Font&, std::string_view, const glm::vec2&, const TextStyle&) override {}
    void EndFrame() override {}
    Image ReadPixels() override { return {}; }
    std::string SaveScreenshot(const std::string&) override { return "not drawing"; }
    RenderStats GetStats() const override { return {}; }
    glm::ivec2 GetTargetSize() const override { return _inner.GetTargetSize(); }

private:
    NullRenderer _inner;
};

}  // namespace Engine::Testing
