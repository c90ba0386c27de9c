/*
 * Turns the authored light fields into the clamped, linear-light values the renderer takes, and
 * keeps the light listed in its world's RenderComponents between OnEnable() and OnDisable(). Each
 * getter builds a fresh snapshot from the current transform and does not check the light's type.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderEnums.h"

namespace Engine {

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("_type", &Light::_type)
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_range", &Light::_range)
        .Field("_innerSpotAngle", &Light::_innerSpotAngle)
        .Field("_spotAngle", &Light::_spotAngle)
        .Field("_shadows", &Light::_shadows);
}

SpotLight Light::GetSpotLight() const {
    SpotLight spot;
    const Transform& transform = GetTransform();
    spot.Position = transform.Position();
    spot.Direction = transform.Forward();
    // The outer angle is settled first because it caps the inner one: authored as 40 inside 30,
    // both become 30. Being at least 1, it also keeps the inner clamp's limits in order.
    spot.OuterConeDegrees = std::clamp(_spotAngle, 1.0f, 179.0f);
    spot.InnerConeDegrees = std::clamp(_innerSpotAngle, 0.0f, spot.OuterConeDegrees);
    spot.Range = std::max(_range, 0.0f);
    spot.Color = RenderColor::ToLinear(_color);
    spot.Intensity = std::max(_intensity, 0.0f);
    spot.CastsShadows = _shadows;
    return spot;
}

PointLight Light::GetPointLight() const {
    PointLight point;
    point.Position = GetTransform().Position();
    point.Range = std::max(_range, 0.0f);
    point.Color = RenderColor::ToLinear(_color);
    // A negative intensity becomes 0, which SelectPointLights() skips.
    point.Intensity = std::max(_intensity, 0.0f);
    return point;
}

void Light::OnEnable() {
    RenderComponents::Of(GetWorld()).Add(*this);
}

void Light::OnDisable() {
    RenderComponents::Of(GetWorld()).Remove(*this);
}

}  // namespace Engine
