/*
 * Looks up the RenderSystem of a world and has its renderer make the texture, or makes one in
 * plain memory when either is absent.
 */
#include "engine/render/RuntimeTexture.h"

#include "engine/core/World.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

std::shared_ptr<Texture> RuntimeTexture::Create(int width, int height, const World* world) {
    if (world == nullptr) {
        world = World::Current();
    }
    if (world != nullptr) {
        if (RenderSystem* system = world->GetSystem<RenderSystem>()) {
            return system->Renderer().CreateTexture(width, height);
        }
    }
    // With null GPU resources, Apply() returns before any GL call.
    return std::make_shared<Texture>(width, height, nullptr);
}

}  // namespace Engine
