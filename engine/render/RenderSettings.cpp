/*
 * Registers a scene's ambient, fog, vignette, batching and resolution settings for reflection and
 * turns the lighting ones into the linear values the renderer takes. Enabling and disabling keep
 * the component on its world's RenderComponents lists, where the render system finds it without a
 * search.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderEnums.h"

namespace Engine {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& type) {
    type.Field("_ambientColor", &RenderSettings::_ambientColor)
        .Field("_fogColor", &RenderSettings::_fogColor)
        .Field("_fogMode", &RenderSettings::_fogMode)
        .Field("_fogStart", &RenderSettings::_fogStart)
        .Field("_fogEnd", &RenderSettings::_fogEnd)
        .Field("_fogDensity", &RenderSettings::_fogDensity)
        .Field("_vignette", &RenderSettings::_vignette)
        .Field("_batchCellMetres", &RenderSettings::_batchCellMetres)
        .Field("_pixelBudget", &RenderSettings::_pixelBudget);
}

// Searches the world's components instead of reading the RenderComponents lists, so it costs more
// than a list lookup.
RenderSettings* RenderSettings::ActiveIn(const World& world) {
    for (RenderSettings* settings : world.FindAllComponents<RenderSettings>()) {
        if (settings->Enabled()) {
            return settings;
        }
    }
    return nullptr;
}

FrameLighting RenderSettings::GetLighting() const {
    FrameLighting lighting;
    lighting.AmbientColor = RenderColor::ToLinear(_ambientColor);
    lighting.FogSettings.Mode = _fogMode;
    lighting.FogSettings.Color = RenderColor::ToLinear(_fogColor);
    lighting.FogSettings.Start = _fogStart;
    // Keeps the end past the start, so linear fog has a positive span: start 5 and end 3 give
    // 5.01.
    lighting.FogSettings.End = std::max(_fogEnd, _fogStart + 0.01f);
    lighting.FogSettings.Density = std::max(_fogDensity, 0.0f);
    return lighting;
}

void RenderSettings::OnEnable() {
    RenderComponents::Of(GetWorld()).Add(*this);
}

void RenderSettings::OnDisable() {
    RenderComponents::Of(GetWorld()).Remove(*this);
}

}  // namespace Engine
