/*
 * Turns a screen size in pixels and the layout settings into one scale factor, and from that into
 * the rectangles widgets are laid out in. SetScreenSize stores pixels and insets; Rect and
 * FullRect work from them anew on each call, so a changed setting needs no refresh. Enabling and
 * disabling only move a counter shared by all canvases.
 */
#include "engine/ui/Canvas.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodecs.h"

namespace Engine {

namespace {

// One counter for all worlds: a change in another world costs a needless refresh, nothing more.
std::uint64_t enabledSetVersion = 0;

}  // namespace

std::uint64_t Canvas::EnabledSetVersion() {
    return enabledSetVersion;
}

void Canvas::OnEnable() {
    ++enabledSetVersion;
}

void Canvas::OnDisable() {
    ++enabledSetVersion;
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_sortOrder", &Canvas::_sortOrder)
        .Field("_minimumSize", &Canvas::_minimumSize)
        .Field("_inPicture", &Canvas::_inPicture);
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactorFor(const glm::vec2& screenPixels) const {
    return ScaleFactorFor(_referenceResolution, _matchWidthOrHeight, screenPixels, _minimumSize);
}

float Canvas::ScaleFactorFor(const glm::vec2& referenceResolution, float matchWidthOrHeight,
                             const glm::vec2& screenPixels, const glm::vec2& minimumSize) {
    // An empty or negative size has no usable ratio or logarithm; 1 keeps the divisions by the
    // scale in Rect and FullRect defined.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
        screenPixels.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 for 0.5.
    const float logWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float logHeight = std::log2(screenPixels.y / referenceResolution.y);
    // Clamped here too: reflection binds the field directly and static callers pass their own
    // value, both bypassing the setter.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    // The minimum can only lower the scale: 960 pixels with a minimum width of 1200 cap it at 0.8,
    // leaving 1200 units.
    if (minimumSize.x > 0.0f) {
        scale = std::min(scale, screenPixels.x / minimumSize.x);
    }
    if (minimumSize.y > 0.0f) {
        scale = std::min(scale, screenPixels.y / minimumSize.y);
    }
    return scale;
}

UiRect Canvas::Rect() const {
    // Insets run left, top, right, bottom; the canvas's y grows upwards.
    const glm::vec2 low{_safeInsets.x, _safeInsets.w};
    const glm::vec2 high = _screenPixels - glm::vec2(_safeInsets.z, _safeInsets.y);
    const float scale = ScaleFactor();
    // Opposite insets may overlap, as each is clamped on its own: 800 left and 800 right of 1000
    // pixels give -600, raised here to 1 pixel.
    return UiRect{low / scale, glm::max(high - low, glm::vec2(1.0f)) / scale};
}

UiRect Canvas::FullRect() const {
    return UiRect{{0.0f, 0.0f}, _screenPixels / ScaleFactor()};
}

void Canvas::SetScreenSize(const glm::vec2& screenPixels, const glm::vec4& safeInsets) {
    _screenPixels = screenPixels;
    _safeInsets =
        glm::clamp(safeInsets, glm::vec4(0.0f),
                   glm::vec4(screenPixels.x, screenPixels.y, screenPixels.x, screenPixels.y));
}

}  // namespace Engine
