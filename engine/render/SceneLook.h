#pragma once

#include "engine/render/FrameLighting.h"

namespace Engine {

/// What a scene's frames will ask of the renderer's programs, read from its file before it
/// opens: its fog and how many lights it holds.
struct SceneLook {
    FogMode Fog = FogMode::None;
    int SpotLights = 0;
    int PointLights = 0;
};

}  // namespace Engine
