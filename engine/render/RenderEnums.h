#pragma once

// The names scene files use for the render module's enumerations. Include where fields of
// these types are read or written (the Reflect functions, loaders, tools).

#include "engine/core/FieldCodecs.h"
#include "engine/render/FrameLighting.h"
#include "engine/render/Light.h"
#include "engine/render/MeshShape.h"

template <>
struct Engine::EnumTraits<Engine::MeshShape> {
    static constexpr EnumEntry<MeshShape> entries[] = {
        {MeshShape::Box, "Box"},           {MeshShape::Plane, "Plane"},
        {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Sphere, "Sphere"},
        {MeshShape::Capsule, "Capsule"},   {MeshShape::Custom, "Custom"}};
};

template <>
struct Engine::EnumTraits<Engine::LightType> {
    static constexpr EnumEntry<LightType> entries[] = {{LightType::Spot, "Spot"},
                                                       {LightType::Point, "Point"}};
};

template <>
struct Engine::EnumTraits<Engine::FogMode> {
    static constexpr EnumEntry<FogMode> entries[] = {{FogMode::None, "None"},
                                                     {FogMode::Linear, "Linear"},
                                                     {FogMode::Exponential, "Exponential"}};
};
