#include "engine/render/GlRenderer.h"

#include <chrono>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "engine/render/GpuResources.h"

// What the renderer keeps in the GL context beside the meshes and textures (programs, targets,
// the shadow map, the screen batch), made when the renderer starts and made again when the
// context is replaced: a phone takes a game's context while it is off the screen.

namespace Engine {

void GlRenderer::MakeContextObjects() {
    // No program is built here: the first frame builds what it draws, and the frames after it
    // the rest (GlRendererPrograms.cpp).
    _screen.Initialise();
    DeclarePrograms();
    _ready = true;
    _white->Apply();
    glGenVertexArrays(1, &_emptyVao);
    EnsureShadowMap();
    // Half floats keep a dim scene's dark gradients smooth until the dither on the way to the
    // window; sRGB bytes would already have cut them into bands, and ten-bit linear color would
    // be coarser still in those darks. Half-float targets are drawable from ES 3.2 on, or with
    // an extension.
    _halfFloatTarget = epoxy_gl_version() >= 32 ||
                       epoxy_has_gl_extension("GL_EXT_color_buffer_half_float") ||
                       epoxy_has_gl_extension("GL_EXT_color_buffer_float");
    EnsureTarget();
}

void GlRenderer::OnContextReplaced() {
    const auto start = std::chrono::steady_clock::now();
    // The old context took every name along: they are forgotten, never deleted (in the new
    // context the same numbers may already name something else).
    _gpu->ContextReplaced();
    // The programs keep their sources; the next draws and quiet frames build them anew.
    for (auto& [key, variant] : _variants) {
        variant.Program.Abandon();
    }
    _variants.clear();
    for (auto& [key, variant] : _resolveVariants) {
        variant.Program.Abandon();
    }
    _resolveVariants.clear();
    _shadowProgram.Abandon();
    _screen.Abandon();
    _screen.Clear();  // its quads name textures of the old context
    _targetFramebuffer = _targetColor = _targetDepth = 0;
    _allocatedSize = {0, 0};
    _shadowFramebuffer = _shadowDepth = 0;
    _shadowKey.clear();
    _shadowFresh = false;
    _emptyVao = 0;
    MakeContextObjects();
    spdlog::info(
        "Made again in {:.0f} ms: meshes {}, textures {}, the programs and the targets",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        _gpu->GetLiveMeshCount(), _gpu->GetLiveTextureCount());
}

}  // namespace Engine
