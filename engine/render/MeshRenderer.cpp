/*
 * Connects the authored drawing fields to the renderer. Enabling and disabling add and remove the
 * component in its world's RenderComponents, and BuildMaterial() translates the fields into a
 * Material, with both colors made linear.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshAsset.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/TextureAsset.h"

namespace Engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("_shape", &MeshRenderer::_shape)
        .Field("_size", &MeshRenderer::_size)
        .Field("_mesh", &MeshRenderer::_mesh)
        .Field("_color", &MeshRenderer::_color)
        .Field("_texture", &MeshRenderer::_texture)
        .Field("_uvScale", &MeshRenderer::_uvScale)
        .Field("_emissive", &MeshRenderer::_emissive)
        .Field("_translucent", &MeshRenderer::_translucent)
        .Field("_unlit", &MeshRenderer::_unlit)
        .Field("_castShadows", &MeshRenderer::_castShadows)
        .Field("_inFront", &MeshRenderer::_inFront);
}

// A null mesh leaves the shape as it was, so a Custom renderer stays Custom with no mesh to draw.
// The revision rises either way.
void MeshRenderer::SetMesh(std::shared_ptr<MeshAsset> mesh) {
    _mesh = std::move(mesh);
    if (_mesh) {
        _shape = MeshShape::Custom;
    }
    ++_revision;
}

void MeshRenderer::OnEnable() {
    RenderComponents::Of(GetWorld()).Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderComponents::Of(GetWorld()).Remove(*this);
}

Material MeshRenderer::BuildMaterial() const {
    Material material;
    material.BaseColor = RenderColor::ToLinear(_color);
    material.BaseTexture = _texture ? _texture->Texture() : nullptr;
    material.UvScale = _uvScale;
    material.EmissiveColor = RenderColor::ToLinear(_emissive);
    material.Translucent = _translucent;
    material.Unlit = _unlit;
    // A translucent surface casts no shadow even when _castShadows is on; the field itself is
    // kept, so the shadow returns once the surface is opaque again.
    material.CastsShadows = _castShadows && !_translucent;
    material.InFront = _inFront;
    return material;
}

}  // namespace Engine
