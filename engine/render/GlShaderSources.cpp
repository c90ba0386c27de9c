#include "engine/render/GlShaderSources.h"

namespace Engine {

const char* const GlShaderSources::SceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProjection * world;
}
)";

// Shading happens in linear light; the sRGB target encodes on write and blends in linear.
const char* const GlShaderSources::SceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
const int kMaxSpots = 4;
const int kMaxPoints = 8;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uBaseTexture;
uniform vec4 uBaseColour;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform int uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uSpotCount;
uniform vec3 uSpotPosition[kMaxSpots];
uniform vec3 uSpotDirection[kMaxSpots];
uniform vec3 uSpotColour[kMaxSpots];
uniform vec4 uSpotParams[kMaxSpots];  // cos inner, cos outer, range, casts the shadow (1/0)
uniform int uPointCount;
uniform vec4 uPointPositionRange[kMaxPoints];
uniform vec3 uPointColour[kMaxPoints];
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel;
uniform int uFogMode;
uniform vec3 uFogColour;
uniform vec3 uFogParams;  // start, end, density
out vec4 oColour;

float Falloff(float distance, float range) {
    float ratio = distance / range;
    float window = clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
    return window * window / (1.0 + distance * distance);
}

// Eight taps of the hardware 2x2 filter on a rotated disc give a soft penumbra without banding.
float Shadow(vec3 world, vec3 normal, float distance) {
    vec4 p = uShadowMatrix * vec4(world + normal * (0.004 + 0.006 * distance), 1.0);
    if (p.w <= 0.0) return 1.0;
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831;
    mat2 spin = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    const vec2 taps[8] = vec2[8](vec2(-0.61, -0.33), vec2(0.53, -0.61), vec2(-0.22, 0.83),
                                 vec2(0.86, 0.32), vec2(-0.94, 0.19), vec2(0.11, -0.98),
                                 vec2(0.37, 0.44), vec2(-0.41, -0.86));
    float lit = 0.0;
    for (int i = 0; i < 8; ++i) {
        vec2 offset = spin * taps[i] * uShadowTexel * 2.5;
        lit += texture(uShadowMap, vec3(s.xy + offset, s.z));
    }
    return lit / 8.0;
}

vec3 SoftClip(vec3 c) {
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

void main() {
    vec4 base = uBaseColour * texture(uBaseTexture, vUv);
    if (uUnlit != 0) {
        oColour = vec4(base.rgb + uEmissive, base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uCameraPosition - vWorld;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 1e-4);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < uSpotCount; ++i) {
        vec3 l = uSpotPosition[i] - vWorld;
        float d = length(l);
        l /= max(d, 1e-4);
        float cone = smoothstep(uSpotParams[i].y, uSpotParams[i].x, dot(-l, uSpotDirection[i]));
        float nl = max(dot(n, l), 0.0);
        float amount = cone * nl * Falloff(d, uSpotParams[i].z);
        if (amount <= 0.0) continue;
        if (uSpotParams[i].w > 0.5) amount *= Shadow(vWorld, n, d);
        diffuse += uSpotColour[i] * amount;
        specular += uSpotColour[i] * amount * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 l = uPointPositionRange[i].xyz - vWorld;
        float d = length(l);
        l /= max(d, 1e-4);
        float amount = max(dot(n, l), 0.0) * Falloff(d, uPointPositionRange[i].w);
        diffuse += uPointColour[i] * amount;
        specular += uPointColour[i] * amount * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
    }
    vec3 colour = base.rgb * diffuse + specular * uSpecular + uEmissive;
    if (uFogMode == 1) {
        float f = clamp((eyeDistance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        colour = mix(colour, uFogColour, f);
    } else if (uFogMode == 2) {
        colour = mix(uFogColour, colour, exp(-uFogParams.z * eyeDistance));
    }
    oColour = vec4(SoftClip(colour), base.a);
}
)";

const char* const GlShaderSources::ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * vec4(aPosition, 1.0);
}
)";

const char* const GlShaderSources::ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const GlShaderSources::ScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const GlShaderSources::ScreenFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColour;
out vec4 oColour;
void main() {
    oColour = texture(uTexture, vUv) * vColour;
}
)";

const char* const GlShaderSources::ResolveVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reading the sRGB target decodes to linear; the window's framebuffer stores what it is given,
// so the encoding is done here.
const char* const GlShaderSources::ResolveFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
out vec4 oColour;
void main() {
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 low = c * 12.92;
    vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    oColour = vec4(mix(high, low, vec3(lessThanEqual(c, vec3(0.0031308)))), 1.0);
}
)";

}  // namespace Engine
