#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FrameLighting.h"

namespace Engine {

/// A cone from the object along its forward axis (the flashlight), or a lamp shining every way.
enum class LightType { Spot, Point };

/// A light at its object's position. It lights only while the component is enabled and its
/// object active; otherwise it lights nothing at all.
///
/// Authored fields: `_type`, `_color` (sRGB), `_intensity` (multiplies the color), `_range`
/// (metres; nothing beyond it is lit), `_innerSpotAngle` and `_spotAngle` (full apex angles in
/// degrees of the bright core and of the whole cone; spot lights only) and `_shadows` (spot
/// lights only: the first enabled spot light that asks for shadows casts them).
class Light : public Component {
    ENGINE_OBJECT(Light, Component)
public:
    static void Reflect(TypeBuilder<Light>& type);

    LightType Type() const { return _type; }
    void SetType(LightType type) { _type = type; }
    const Engine::Color& Color() const { return _color; }
    void SetColor(const Engine::Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    float Range() const { return _range; }
    void SetRange(float metres) { _range = metres; }
    float InnerSpotAngle() const { return _innerSpotAngle; }
    void SetInnerSpotAngle(float degrees) { _innerSpotAngle = degrees; }
    float SpotAngle() const { return _spotAngle; }
    void SetSpotAngle(float degrees) { _spotAngle = degrees; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }

    /// This light as the renderer takes it, placed by the transform now (spot lights).
    SpotLight GetSpotLight() const;
    /// This light as the renderer takes it (point lights).
    PointLight GetPointLight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LightType _type = LightType::Spot;
    Engine::Color _color;
    float _intensity = 1.0f;
    float _range = 10.0f;
    float _innerSpotAngle = 21.8f;
    float _spotAngle = 30.0f;
    bool _shadows = false;
};

}  // namespace Engine
