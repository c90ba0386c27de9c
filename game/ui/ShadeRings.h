#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace ProjectGrimhalde {

/// Nested dark rings round the middle of an image, each a soft-edged disc of black at the same
/// alpha, drawn as one picture: stacked as separate widgets they cost the rasteriser a blended
/// pass over the whole window each. Black laid over at alpha a1, then a2, leaves what one layer
/// at 1 - (1 - a1)(1 - a2) leaves, in whichever space the interface is blended, so one picture
/// of that alpha looks as the stack did.
class ShadeRings final : public Engine::Component {
    ENGINE_OBJECT(ShadeRings, Engine::Component)
public:
    static void Reflect(Engine::TypeBuilder<ShadeRings>& type);

    void Setup(std::vector<float> ringSizes, float ringAlpha, int resolution);

    /// The alpha of the stack at a point of the image, from (-0.5, -0.5) at one corner to
    /// (0.5, 0.5) at the other.
    float AlphaAt(float x, float y) const;

protected:
    void Awake() override;

private:
    void MakePicture();

    std::vector<float> _ringSizes;  // each ring's width as a share of the image's, outermost first
    float _ringAlpha = 0.16f;
    int _resolution = 512;
};

}  // namespace ProjectGrimhalde
