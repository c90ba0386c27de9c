#pragma once

namespace Engine {

/// Which pass screen-space drawing belongs to. The interface is drawn at the window's own
/// resolution, over the finished picture; the picture's layer is drawn into the 3D picture
/// itself, at the render scale and scaled up with it, under the whole interface: full-screen
/// effects (screen noise) that gain nothing from the window's resolution and would cost it
/// every pixel of the window.
enum class ScreenLayer { Interface, Picture };

}  // namespace Engine
