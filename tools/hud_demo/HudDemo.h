#pragma once

#include "engine/core/World.h"

namespace Engine {

class Button;
class FloatingJoystick;
class Slider;
class TextLabel;

/// The play scenes' HUD as the demo builds it on a 1920x1080 canvas: the floating joystick over
/// the left half, the interaction and flashlight buttons at the bottom right, the look
/// sensitivity slider at the top right, the puzzle-piece count at the top left and a monologue
/// line at the bottom.
struct HudDemo {
    FloatingJoystick* Joystick = nullptr;
    Button* InteractionButton = nullptr;
    Button* FlashlightButton = nullptr;
    Slider* Sensitivity = nullptr;
    TextLabel* SensitivityValue = nullptr;
    TextLabel* Monologue = nullptr;

    /// Builds the HUD in the world's active scene.
    static HudDemo Build(World& world);
};

}  // namespace Engine
