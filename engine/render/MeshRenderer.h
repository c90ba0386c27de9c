#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

namespace Engine {

class MeshAsset;
class TextureAsset;

/// Draws a shape at its object's transform (position, rotation and scale). Visible while the
/// component is enabled and its object active: switching it off hides the object and nothing
/// else (collider, sounds and scripts go on).
///
/// Authored fields: `_shape` (Box, Plane, Cylinder, Sphere, Capsule, or Custom for `_mesh`),
/// `_size` (metres, see ProceduralShape::Build), `_mesh` (a `*.mesh.json` asset, drawn when
/// the shape is Custom), `_color` (sRGB; its alpha is the opacity of translucent surfaces),
/// `_texture` (a `.png`, multiplied by the color), `_uvScale` (texture repeats), `_emissive`
/// (sRGB light the surface gives off), `_translucent`, `_unlit` (ignores lights and fog) and
/// `_castShadows`, `_inFront` (drawn after the rest of the scene and never hidden by it: what the
/// player holds in front of the camera, which would otherwise cut into a wall he stands at). Procedural meshes are made on first draw and shared by every renderer of the
/// same shape and size.
class MeshRenderer : public Component {
    ENGINE_OBJECT(MeshRenderer, Component)
public:
    static void Reflect(TypeBuilder<MeshRenderer>& type);

    MeshShape Shape() const { return _shape; }
    void SetShape(MeshShape shape) {
        _shape = shape;
        ++_revision;
    }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        ++_revision;
    }
    const std::shared_ptr<MeshAsset>& Mesh() const { return _mesh; }
    /// Also sets the shape to Custom when `mesh` is not null.
    void SetMesh(std::shared_ptr<MeshAsset> mesh);

    const Engine::Color& Color() const { return _color; }
    void SetColor(const Engine::Color& color) {
        _color = color;
        ++_revision;
    }
    const std::shared_ptr<TextureAsset>& Texture() const { return _texture; }
    void SetTexture(std::shared_ptr<TextureAsset> texture) {
        _texture = std::move(texture);
        ++_revision;
    }
    const glm::vec2& UvScale() const { return _uvScale; }
    void SetUvScale(const glm::vec2& scale) {
        _uvScale = scale;
        ++_revision;
    }
    const Engine::Color& Emissive() const { return _emissive; }
    void SetEmissive(const Engine::Color& color) {
        _emissive = color;
        ++_revision;
    }
    bool Translucent() const { return _translucent; }
    void SetTranslucent(bool translucent) {
        _translucent = translucent;
        ++_revision;
    }
    bool Unlit() const { return _unlit; }
    void SetUnlit(bool unlit) {
        _unlit = unlit;
        ++_revision;
    }
    bool InFront() const { return _inFront; }
    void SetInFront(bool inFront) {
        _inFront = inFront;
        ++_revision;
    }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) {
        _castShadows = cast;
        ++_revision;
    }

    /// The material these fields describe, colors in linear light.
    Material BuildMaterial() const;
    /// Moves on with every change made through the setters (the renderer keeps what it built
    /// from the fields until then).
    std::uint64_t Revision() const { return _revision; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshShape _shape = MeshShape::Box;
    glm::vec3 _size{1.0f};
    std::shared_ptr<MeshAsset> _mesh;
    Engine::Color _color;
    std::shared_ptr<TextureAsset> _texture;
    glm::vec2 _uvScale{1.0f};
    Engine::Color _emissive{0.0f, 0.0f, 0.0f, 1.0f};
    bool _translucent = false;
    bool _unlit = false;
    bool _castShadows = true;
    bool _inFront = false;
    std::uint64_t _revision = 0;
};

}  // namespace Engine
