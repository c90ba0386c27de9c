#pragma once

namespace Engine {

/// Registers the render module's classes (Camera, MeshRenderer, Light, RenderSettings,
/// TextureAsset, MeshAsset, SpriteAsset) with the type registry, so scene files can name them.
void RegisterRenderTypes();

}  // namespace Engine
