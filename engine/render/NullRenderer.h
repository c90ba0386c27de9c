#pragma once

#include "engine/render/IRenderer.h"

namespace Engine {

/// The headless renderer: takes every call, keeps resources on the CPU side only, draws nothing.
/// Its textures are size-only (TexturePixels::SizeOnly): no pixels are kept for a picture that is
/// never shown.
/// Used by servers, tests of game logic and the headless build.
class NullRenderer final : public IRenderer {
public:
    explicit NullRenderer(glm::ivec2 targetSize = {1280, 720}) : _targetSize(targetSize) {}

    bool IsDrawing() const override { return false; }
    std::shared_ptr<Mesh> UploadMesh(const MeshData& data) override;
    std::shared_ptr<Texture> CreateTexture(int width, int height) override;
    Result<std::shared_ptr<Texture>> ReadTexture(AssetStream& file) override;
    Result<std::shared_ptr<Font>> ReadFont(AssetStream& file) override;
    void BeginFrame(const CameraView&) override { _frame = RenderStats{}; }
    void SetLighting(const FrameLighting&) override {}
    void SubmitMesh(const std::shared_ptr<Mesh>& mesh, const Material&, const glm::mat4&) override;
    void DrawSprite(const Sprite&, const glm::vec2&, const glm::vec2&, const glm::vec4&) override {
        ++_frame.SpritesDrawn;
    }
    void DrawRect(const glm::vec2&, const glm::vec2&, const glm::vec4&) override {
        ++_frame.SpritesDrawn;
    }
    void DrawText(Font&, std::string_view, const glm::vec2&, const TextStyle&) override {}
    void EndFrame() override { _last = _frame; }
    Image ReadPixels() override { return {}; }
    std::string SaveScreenshot(const std::string& path) override;
    RenderStats GetStats() const override { return _last; }
    glm::ivec2 GetTargetSize() const override { return _targetSize; }
    /// Kept (and shown by nothing), so options that set it can be checked headless.
    void SetFinalPass(const FinalPass& pass) override { _finalPass = pass; }
    FinalPass GetFinalPass() const override { return _finalPass; }

private:
    glm::ivec2 _targetSize;
    FinalPass _finalPass;
    RenderStats _frame;
    RenderStats _last;
};

}  // namespace Engine
