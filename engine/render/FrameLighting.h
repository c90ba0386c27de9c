#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

/// A cone of light (a flashlight). Light fades with the inverse square of distance and reaches
/// nothing beyond `Range`; across the cone it is full inside the inner angle and fades smoothly
/// to nothing at the outer angle.
struct SpotLight {
    glm::vec3 Position{0.0f};
    /// Unit direction the cone points along (world space).
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    /// Full apex angles of the bright core and of the whole cone, in degrees (inner <= outer).
    float InnerConeDegrees = 20.0f;
    float OuterConeDegrees = 35.0f;
    /// Metres.
    float Range = 10.0f;
    /// Linear color (alpha unused) and a multiplier on it.
    glm::vec4 Color{1.0f};
    float Intensity = 1.0f;
    /// Only the first spot light that asks for one gets a shadow map.
    bool CastsShadows = true;
};

/// A lamp shining in every direction, without shadows.
struct PointLight {
    glm::vec3 Position{0.0f};
    float Range = 5.0f;
    glm::vec4 Color{1.0f};
    float Intensity = 1.0f;
};

/// The point lights that light one object: indices into the frame's FrameLighting::PointLights.
/// An object is lit by these alone, so a fragment's cost follows the few lights that reach it,
/// not the number in the scene.
struct ObjectLights {
    /// Most objects take the kPreferred brightest that reach them; one that more reach (a floor
    /// under every lamp) takes up to kMax, those nearest the eye.
    static constexpr int kPreferred = 4;
    static constexpr int kMax = 8;
    int Count = 0;
    std::array<std::uint16_t, kMax> Index{};

    friend bool operator==(const ObjectLights&, const ObjectLights&) = default;
};

/// How far things fade into the fog color.
enum class FogMode { None, Linear, Exponential };

struct Fog {
    FogMode Mode = FogMode::None;
    glm::vec4 Color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Linear fog: no fog before Start metres, full fog from End metres.
    float Start = 5.0f;
    float End = 30.0f;
    /// Exponential fog: the part of the color kept after d metres is exp(-Density * d).
    float Density = 0.1f;
};

/// Everything that lights one frame. Lights beyond the renderer's limits (see IRenderer) are
/// dropped in list order.
struct FrameLighting {
    /// Light that reaches every surface from everywhere (alpha unused); keep it dim for horror.
    glm::vec4 AmbientColor{0.02f, 0.02f, 0.025f, 1.0f};
    std::vector<SpotLight> SpotLights;
    std::vector<PointLight> PointLights;
    Fog FogSettings;
};

}  // namespace Engine
