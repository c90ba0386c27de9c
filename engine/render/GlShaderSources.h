#pragma once

namespace Engine {

/// GLSL ES 3.00 sources of the renderer's programs. Internal to the render layer.
struct GlShaderSources {
    static const char* const SceneVertex;
    static const char* const SceneFragment;
    static const char* const ShadowVertex;
    static const char* const ShadowFragment;
    static const char* const ScreenVertex;
    static const char* const ScreenFragment;
    static const char* const ResolveVertex;
    static const char* const ResolveFragment;
};

}  // namespace Engine
