#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/FrameLighting.h"

namespace Engine {

class World;

/// A scene's ambient light, fog and vignette; one per scene. Authored fields: `_ambientColor`
/// (sRGB light reaching every surface), `_fogMode` (None, Linear, Exponential), `_fogColor`
/// (sRGB), `_fogStart` and `_fogEnd` (metres, linear fog), `_fogDensity` (per metre,
/// exponential fog), `_vignette` (0 to 1: how much the frame's corners darken) and
/// `_batchCellMetres` (still surfaces alike are merged per cube of this size; 0 merges none:
/// larger cells mean fewer draws but less culling) and `_pixelBudget` (megapixels: the 3D
/// picture is drawn at the render scale that keeps its pixels near this many, then scaled up;
/// 0 draws it at the window's own resolution). Without one
/// the frame has the renderer's default dim ambient, no fog and no vignette.
class RenderSettings : public Component {
    ENGINE_OBJECT(RenderSettings, Component)
public:
    static void Reflect(TypeBuilder<RenderSettings>& type);

    /// The enabled settings on an active object of `world` (the first, if a scene has several),
    /// or null.
    static RenderSettings* ActiveIn(const World& world);

    const Color& AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(const Color& color) { _ambientColor = color; }
    FogMode GetFogMode() const { return _fogMode; }
    void SetFogMode(FogMode mode) { _fogMode = mode; }
    const Color& FogColor() const { return _fogColor; }
    void SetFogColor(const Color& color) { _fogColor = color; }
    float FogStart() const { return _fogStart; }
    void SetFogStart(float metres) { _fogStart = metres; }
    float FogEnd() const { return _fogEnd; }
    void SetFogEnd(float metres) { _fogEnd = metres; }
    float FogDensity() const { return _fogDensity; }
    void SetFogDensity(float perMetre) { _fogDensity = perMetre; }
    float Vignette() const { return _vignette; }
    void SetVignette(float strength) { _vignette = strength; }

    static constexpr float kDefaultBatchCellMetres = 6.0f;
    float BatchCellMetres() const { return _batchCellMetres; }
    void SetBatchCellMetres(float metres) { _batchCellMetres = metres; }

    /// A phone's software or small GPU shades about this many megapixels a frame at its frame
    /// rate; the cost of a frame follows its pixels.
    static constexpr float kDefaultPixelBudget = 0.7f;
    float PixelBudget() const { return _pixelBudget; }
    void SetPixelBudget(float megapixels) { _pixelBudget = megapixels; }

    /// Ambient and fog in linear light, without lights.
    FrameLighting GetLighting() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _ambientColor{0.15f, 0.15f, 0.17f, 1.0f};
    Color _fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    FogMode _fogMode = FogMode::None;
    float _fogStart = 5.0f;
    float _fogEnd = 30.0f;
    float _fogDensity = 0.1f;
    float _vignette = 0.0f;
    float _batchCellMetres = kDefaultBatchCellMetres;
    float _pixelBudget = kDefaultPixelBudget;
};

}  // namespace Engine
