/*
 * Holds the GLSL ES 3.00 text of four programs: scene, shadow depth, screen quads and resolve. The
 * scene program writes soft-clipped linear light to the color target, looking up the depth the
 * shadow program drew, and the resolve turns that target into sRGB-encoded output. Screen quads go
 * into the linear target or, with ENCODE, past the resolve. The scene, screen and resolve fragment
 * texts carry no version line: whoever builds them must prepend it and then a #define for each
 * constant their #if lines test, since GLSL ES rejects an undefined name there.
 */
#include "engine/render/GlShaderSources.h"

namespace Engine {

// Position and normal go out in world space because the fragment stage measures light distance,
// eye distance and the shadow lookup there. Normals have a matrix of their own, since the model
// matrix would tilt them under uneven scaling: stretching x by 2 must turn the direction (1, 1)
// into (0.5, 1), not (2, 1). vNormal is not unit length after interpolation, so the fragment stage
// normalizes it, and flips it on back faces. uUvScale sets the tiling: a coordinate of 1 with a
// scale of 4 becomes 4, which repeats only if the texture's wrap mode does.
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
// The light counts, the shadow, the fog mode and unlit shading are compile-time constants
// (prepended as #defines) because software rasterisers run both sides of every branch and at
// least one pass of every loop; each combination is its own program.
const char* const GlShaderSources::SceneFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uBaseTexture;
uniform vec4 uBaseColor;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
#if SPOT_COUNT > 0
uniform vec3 uSpotPosition[SPOT_COUNT];
uniform vec3 uSpotDirection[SPOT_COUNT];
uniform vec3 uSpotColor[SPOT_COUNT];
uniform vec3 uSpotParams[SPOT_COUNT];  // cos inner, cos outer, range
#endif
#if POINT_COUNT > 0
uniform vec4 uPointPositionRange[POINT_COUNT];
uniform vec3 uPointColor[POINT_COUNT];
#endif
#if HAS_SHADOW
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel;
#endif
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
out vec4 oColor;

float RangeWindow(float distance, float range) {
    float ratio = distance / range;
    float window = clamp(1.0 - ratio * ratio * ratio * ratio, 0.0, 1.0);
    return window * window;
}

float Falloff(float distance, float range) {
    return RangeWindow(distance, range) / (1.0 + distance * distance);
}

#if SPOT_COUNT > 0
// A hand-held lamp must not burn out what the player holds it up to: the squared distance is
// held at about SPOT_NEAR_SQUARED close to the lamp and eases into the plain inverse square a few
// metres out, so a door at arm's length is lit much as one across the room and keeps its grain.
const float SPOT_NEAR_SQUARED = 6.0;
float SpotFalloff(float distance, float range) {
    float squared = distance * distance;
    float near = SPOT_NEAR_SQUARED * exp(-squared / SPOT_NEAR_SQUARED);
    return RangeWindow(distance, range) / (1.0 + squared + near);
}
#endif

#if HAS_SHADOW
// Two taps of the hardware 2x2 filter whose pattern turns with each pixel of a 2x2 block: the eye
// averages the block into a soft penumbra at a quarter of the cost of eight taps.
float Shadow(vec3 world, vec3 normal, float distance) {
    vec4 p = uShadowMatrix * vec4(world + normal * (0.006 + 0.008 * distance), 1.0);
    vec3 s = p.xyz / p.w;
    vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    vec2 offset = (vec2(cell.x, cell.y * 0.5 + 0.25) * 2.0 - 1.0) * uShadowTexel * 1.5;
    float lit = texture(uShadowMap, vec3(s.xy + offset, s.z));
    lit += texture(uShadowMap, vec3(s.xy - vec2(offset.y, -offset.x) * 1.3, s.z));
    return s.z >= 1.0 ? 1.0 : lit * 0.5;
}
#endif

vec3 SoftClip(vec3 c) {
    const float knee = 0.75;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

void main() {
    vec4 base = uBaseColor * texture(uBaseTexture, vUv);
#if UNLIT
    oColor = vec4(base.rgb + uEmissive, base.a);
#else
    vec3 n = normalize(vNormal);
    n = gl_FrontFacing ? n : -n;
    vec3 toEye = uCameraPosition - vWorld;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 1e-4);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
#if SPOT_COUNT > 0
    for (int i = 0; i < SPOT_COUNT; ++i) {
        vec3 l = uSpotPosition[i] - vWorld;
        float d = length(l);
        l /= max(d, 1e-4);
        float cone = smoothstep(uSpotParams[i].y, uSpotParams[i].x, dot(-l, uSpotDirection[i]));
        float amount = cone * max(dot(n, l), 0.0) * SpotFalloff(d, uSpotParams[i].z);
#if HAS_SHADOW
        if (i == 0) amount *= Shadow(vWorld, n, d);
#endif
        diffuse += uSpotColor[i] * amount;
        specular += uSpotColor[i] * amount * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
    }
#endif
#if POINT_COUNT > 0
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 l = uPointPositionRange[i].xyz - vWorld;
        float d = length(l);
        l /= max(d, 1e-4);
        float amount = max(dot(n, l), 0.0) * Falloff(d, uPointPositionRange[i].w);
        diffuse += uPointColor[i] * amount;
        specular += uPointColor[i] * amount * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);
    }
#endif
    vec3 color = base.rgb * diffuse + specular * uSpecular + uEmissive;
#if FOG_MODE == 1
    color = mix(color, uFogColor, clamp((eyeDistance - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0));
#elif FOG_MODE == 2
    color = mix(uFogColor, color, exp(-uFogParams.z * eyeDistance));
#endif
    oColor = vec4(SoftClip(color), base.a);
#endif
}
)";

// uLightMatrix already includes the model matrix: DrawShadowPass() uploads the product for each
// caster, so one multiplication is enough. It must not include the bias to 0..1, because the
// rasterizer does that mapping itself: with the default depth range, a z / w of 0.2 is stored as
// 0.6, the same value the biased matrix yields for the lookup after its division by w. Only
// location 0 is read, so a mesh's vertex array may have further attributes enabled without harm.
const char* const GlShaderSources::ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
void main() {
    gl_Position = uLightMatrix * vec4(aPosition, 1.0);
}
)";

// The body is empty because depth comes from gl_Position and the shadow framebuffer has no color
// attachment, but an ES 3.0 program does not link without a fragment stage. With no texture read
// and no discard, a caster shadows with its whole triangles, whatever holes the alpha of its
// texture may suggest.
const char* const GlShaderSources::ShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions are in units of uTargetSize with the origin at the bottom left and y growing upwards:
// on an 800 by 600 target, (0, 0) becomes (-1, -1), (200, 150) becomes (-0.5, -0.5) and (800, 600)
// becomes (1, 1). Neither component of uTargetSize may be zero, as it is a divisor. All quads get
// the same depth, so what covers what is decided by draw order. The three locations must match the
// attribute pointers set in GlScreenBatch::Initialise(), and vColor multiplies the texture, so a
// white texture gives the plain color.
const char* const GlShaderSources::ScreenVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// ENCODE is a compile-time constant: 0 draws into the scene's linear target, 1 straight into the
// window (below render scale 1, where the interface is drawn at the window's own resolution over
// the scaled-up scene), which stores what it is given, so the sRGB encoding is done here.
const char* const GlShaderSources::ScreenFragment = R"(
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    highp vec4 c = texture(uTexture, vUv) * vColor;
#if ENCODE
    // The resolve's sRGB curve from square roots: a software rasteriser calls out for pow().
    vec3 linear = clamp(c.rgb, 0.0, 1.0);
    vec3 r1 = sqrt(linear);
    vec3 r2 = sqrt(r1);
    vec3 r3 = sqrt(r2);
    vec3 high = clamp(0.585122381 * r1 + 0.783140355 * r2 - 0.368262736 * r3, 0.0, 1.0);
    c.rgb = mix(high, linear * 12.92, vec3(lessThanEqual(linear, vec3(0.0031308))));
#endif
    oColor = c;
}
)";

// Makes one oversized triangle from the vertex number alone, so DrawResolve() can draw three
// vertices with an empty vertex array. Numbers 0, 1 and 2 give the corners (0, 0), (2, 0) and (0,
// 2), hence (-1, -1), (3, -1) and (-1, 3) in clip space; the long side passes through (1, 1), so
// the whole output is covered. A quad of two triangles would have a diagonal across the picture,
// where the 2x2 blocks used by the anti-aliasing are shaded twice. No coordinates are passed on:
// the fragment stage works from gl_FragCoord, which requires a viewport starting at 0, 0.
const char* const GlShaderSources::ResolveVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene target holds linear light (half floats, or sRGB bytes that reading decodes); the
// window's framebuffer stores what it is given, so the encoding is done here. SAME_SIZE,
// ANTI_ALIAS and DITHER are compile-time constants: a software rasteriser pays for both sides
// of a branch, and a texel fetch costs it about as much as the rest of this pass.
const char* const GlShaderSources::ResolveFragment = R"(
precision highp float;
uniform sampler2D uScene;
uniform vec3 uVignette;  // strength, 1 / half width, 1 / half height of the output
uniform float uLift;  // the brightness curve: 0 leaves the frame as drawn
out vec4 oColor;

void main() {
#if SAME_SIZE
    // At render scale 1 every pixel is one texel: a fetch skips the filter.
    vec4 t = texelFetch(uScene, ivec2(gl_FragCoord.xy), 0);
#else
    // Below scale 1 the target is smaller than the output; filtering it (in linear light)
    // scales it up.
    vec4 t = texture(uScene, gl_FragCoord.xy * uVignette.yz * 0.5);
#endif
    vec3 c = t.rgb;
    // The share of the pixel that is the 3D scene; the interface drawn over it keeps the rest,
    // and the vignette, the anti-aliasing and the brightness leave that part alone.
    float scene = clamp(t.a, 0.0, 1.0);
    // A float target keeps what is brighter than white; the window shows it as white, and so
    // do the blends below.
    c = min(c, vec3(1.0));
#if ANTI_ALIAS
    // Stair steps are found inside the pixel's 2x2 shading block, whose other pixels come free
    // from the block's differences. Where the block's two rows differ by different amounts it
    // holds the corner of a stair: each pixel then moves a quarter of the way towards its
    // neighbours in the block, and the step becomes a ramp. Exactly level or upright edges and
    // flat areas have no such corner and keep their pixels.
    vec2 toMate = 2.0 - 4.0 * fract(gl_FragCoord.xy * 0.5);  // +1: the other pixel is right / above
    vec3 dx = dFdx(c);
    vec3 dy = dFdy(c);
    // Green carries most of the brightness; it alone finds the corners.
    float corner = abs(dFdy(dx.g));
    float edge = smoothstep(0.04, 0.16, corner / max(c.g + corner, 0.05));
    c += (dx * toMate.x + dy * toMate.y) * (0.25 * edge * scene);
#endif
    vec2 p = (gl_FragCoord.xy * uVignette.yz - 1.0) * vec2(1.0, 0.9);
    c *= 1.0 - scene * uVignette.x * smoothstep(0.55, 1.35, length(p));
    // Brightness: a curve through 0 and 1 whose slope at black is 1 + uLift.
    c = mix(c, c * (1.0 + uLift) / (1.0 + uLift * c), scene);
    // The sRGB curve from three square roots instead of a power (within half a level in 255);
    // a software rasteriser pays for pow() on every channel of every pixel.
    vec3 r1 = sqrt(c);
    vec3 r2 = sqrt(r1);
    vec3 r3 = sqrt(r2);
    vec3 high = clamp(0.585122381 * r1 + 0.783140355 * r2 - 0.368262736 * r3, 0.0, 1.0);
    vec3 encoded = mix(high, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));
#if DITHER
    // An offset of under half a level either way from a hash of the pixel's position (a
    // gradient noise with no visible pattern; a few multiplies, cheaper than a 4x4 table).
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    encoded += (n - 0.5) / 255.0;
#endif
    oColor = vec4(encoded, 1.0);
}
)";

}  // namespace Engine
