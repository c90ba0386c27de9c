#pragma once

#include "engine/input/RefreshRate.h"

namespace Engine {

/// The screen the game draws on, as the current world's InputSystem knows it.
class Screen {
public:
    /// Width in pixels; 0 when the world has no InputSystem.
    static int Width();
    /// Height in pixels; 0 when the world has no InputSystem.
    static int Height();
    /// The display's refresh rate; 0/1 when unknown (Xvfb) or without an InputSystem.
    static RefreshRate CurrentRefreshRate();
};

}  // namespace Engine
