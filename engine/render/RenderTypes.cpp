/*
 * Puts the render module's components and assets into the type registry with one explicit template
 * call per class, so a new class is covered only once it has its own call here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/TextureAsset.h"

namespace Engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>();
    TypeRegistry::Register<MeshRenderer>();
    TypeRegistry::Register<Light>();
    TypeRegistry::Register<RenderSettings>();
    TypeRegistry::Register<TextureAsset>();
    TypeRegistry::Register<MeshAsset>();
    TypeRegistry::Register<SpriteAsset>();
}

}  // namespace Engine
