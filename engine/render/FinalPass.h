#pragma once

namespace Engine {

/// How the renderer finishes a frame on its way to the window, after the vignette.
struct FinalPass {
    /// A 4x4 ordered pattern of under one level in 255 against banding in dark gradients.
    bool Dither = true;
    /// Softens stair-stepped edges by blending along them (a fast approximate pass).
    bool AntiAlias = true;
    /// Brightness as a gamma: above 1 lifts the darks, 1 leaves the frame as drawn; white stays
    /// white. Clamped to 0.5..2.5.
    float Gamma = 1.0f;
};

}  // namespace Engine
