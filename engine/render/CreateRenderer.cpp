/*
 * Chooses the renderer by whether the window has a GL context, so callers get a usable object
 * either way.
 */
#include <spdlog/spdlog.h>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/NullRenderer.h"

namespace Engine {

std::unique_ptr<IRenderer> CreateRenderer(Window& window) {
    if (!window.HasGlContext()) {
        spdlog::info("No GL context: frames are not drawn (headless renderer)");
        return std::make_unique<NullRenderer>(window.GetDrawableSize());
    }
    return std::make_unique<GlRenderer>(window);
}

}  // namespace Engine
