#pragma once

#include <memory>

#include "engine/core/World.h"

namespace Engine {

class IRenderer;
class RenderSystem;

/// The demo bedroom built as a scene of components in code: walls, floor and furniture as
/// MeshRenderers (furniture as mesh assets combined from shapes), a flashlight Light held by the
/// camera, a bedside lamp, RenderSettings with fog and vignette, and a film-grain overlay made
/// from a fresh run-time texture every frame. For the render benchmarks.
class ComponentRoom {
public:
    /// Adds a RenderSystem on `renderer` to a new world and builds the room in it; `grain`
    /// adds the film-grain overlay.
    explicit ComponentRoom(IRenderer& renderer, bool grain = true);
    ~ComponentRoom();

    World& GetWorld() { return _world; }
    RenderSystem& System() { return *_system; }
    /// Steps the world one frame of `seconds`, which draws it.
    void Step(float seconds);

private:
    World _world;
    RenderSystem* _system = nullptr;
};

}  // namespace Engine
