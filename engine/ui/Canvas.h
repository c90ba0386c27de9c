#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

/// The root of a tree of widgets drawn in screen space. Widgets are laid out in canvas units:
/// the canvas is as many units wide and high as the screen's pixels divided by the scale
/// factor, which grows and shrinks with the screen so that a layout made for the reference
/// resolution fits any window. `_matchWidthOrHeight` blends (in log space) between following
/// the width (0) and the height (1). `_minimumSize` (canvas units, 0 for none) shrinks the scale
/// where the blend would leave the canvas narrower or lower than that, so a layout that fits in
/// that size fits a phone held upright as well as a wide screen.
///
/// Canvases draw in `_sortOrder` (lower first; equal ones in scene order), each after the 3D
/// scene; within one canvas, hierarchy order is draw order, children after their parent. A
/// canvas `_inPicture` is drawn into the 3D picture instead, at its render scale, before every
/// other canvas: a full-screen effect (screen noise) that needs no more pixels than the scene.
class Canvas final : public Component {
    ENGINE_OBJECT(Canvas, Component)
public:
    static void Reflect(TypeBuilder<Canvas>& type);

    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& size) { _referenceResolution = size; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    const glm::vec2& MinimumSize() const { return _minimumSize; }
    void SetMinimumSize(const glm::vec2& size) { _minimumSize = size; }
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    bool InPicture() const { return _inPicture; }
    void SetInPicture(bool inPicture) { _inPicture = inPicture; }

    /// Screen pixels per canvas unit for a screen of `screenPixels`.
    float ScaleFactorFor(const glm::vec2& screenPixels) const;
    /// The same for a canvas of these settings, before any canvas exists.
    static float ScaleFactorFor(const glm::vec2& referenceResolution, float matchWidthOrHeight,
                                const glm::vec2& screenPixels,
                                const glm::vec2& minimumSize = {0.0f, 0.0f});
    /// For the screen last given to SetScreenSize.
    float ScaleFactor() const { return ScaleFactorFor(_screenPixels); }
    /// What the widgets are laid out in, canvas units, y up: the screen less its safe-area
    /// insets (the whole canvas, from (0, 0), where there are none).
    UiRect Rect() const;
    /// The whole screen in canvas units, from (0, 0): pictures that cover the safe area are
    /// drawn over all of it.
    UiRect FullRect() const;
    /// The UI system tells every canvas the screen size (and the insets, pixels: left, top,
    /// right, bottom, that a phone's notch or rounded corners take) before it lays out,
    /// hit-tests or draws. Insets larger than the screen leave at least a pixel.
    void SetScreenSize(const glm::vec2& screenPixels,
                       const glm::vec4& safeInsets = glm::vec4(0.0f));
    const glm::vec2& ScreenSize() const { return _screenPixels; }
    const glm::vec4& SafeInsets() const { return _safeInsets; }

    glm::vec2 ScreenToCanvas(const glm::vec2& screenPixels) const {
        return screenPixels / ScaleFactor();
    }
    glm::vec2 CanvasToScreen(const glm::vec2& canvasUnits) const {
        return canvasUnits * ScaleFactor();
    }

    /// Counts every time a canvas of any world is enabled or disabled (including by its object's
    /// activation, a scene load or a destruction). The UI system keeps its list of live canvases
    /// until this moves on, so frames without such a change do not search the scenes.
    static std::uint64_t EnabledSetVersion();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 _referenceResolution{1920.0f, 1080.0f};
    float _matchWidthOrHeight = 0.5f;
    glm::vec2 _minimumSize{0.0f};
    int _sortOrder = 0;
    bool _inPicture = false;
    glm::vec2 _screenPixels{1920.0f, 1080.0f};
    glm::vec4 _safeInsets{0.0f};
};

}  // namespace Engine
