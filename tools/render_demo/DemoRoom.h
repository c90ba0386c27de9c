#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/IRenderer.h"

namespace Engine {

/// A dark bedroom built from procedural meshes and textures, lit by a flashlight held by the
/// viewer and one dim lamp. Used by the render demo and the render benchmarks.
class DemoRoom {
public:
    /// Uploads the room's meshes and textures to `renderer`, which must outlive the room.
    explicit DemoRoom(IRenderer& renderer);

    /// Draws one frame (3D and the screen overlay) at `seconds` of animation time.
    void DrawFrame(float seconds);

    const CameraView& GetCamera() const { return _camera; }

private:
    struct Part {
        std::shared_ptr<Mesh> MeshRef;
        Material Look;
        glm::mat4 Model;
    };

    void BuildTextures();
    void BuildShell();
    void BuildFurniture();
    void Add(const MeshData& data, const Material& look, const glm::mat4& model = glm::mat4(1.0f));
    void DrawOverlay(float seconds);

    IRenderer& _renderer;
    std::vector<Part> _parts;
    CameraView _camera;
    FrameLighting _lighting;
    std::shared_ptr<Texture> _wallpaper;
    std::shared_ptr<Texture> _planks;
    std::shared_ptr<Texture> _wood;
    std::shared_ptr<Texture> _cloth;
    std::shared_ptr<Font> _font;
    unsigned _noiseSeed = 1;
};

}  // namespace Engine
