#pragma once
// Shader bodies written once for both GLSL 3.30 core and GLSL ES 3.00: only the header line
// (and the ES precision line) differs, chosen when the context is known.
namespace engine::gl::shaders {

inline constexpr const char* kSceneVertex = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUV;
in vec3 aAxisU;
in vec3 aAxisV;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uScale;
uniform vec2 uTiling;
uniform float uInvTile;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vColor = aColor;
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vec3 s = max(abs(uScale), vec3(1e-4));
    vNormal = mat3(uModel) * (aNormal / (s * s));
    vec2 face = vec2(length(aAxisU * uScale), length(aAxisV * uScale));
    vUV = aUV * (uInvTile > 0.0 ? face * uInvTile : uTiling);
    gl_Position = uViewProj * w;
}
)";

// The frame's effects on a colour already written: tinted, darkened toward the corners
// (vignette) and sprinkled with grain that changes each frame (uSeed). The scene's programs
// apply it where they write a pixel; the background program where nothing was drawn. It comes
// before the body of each fragment shader that uses it.
inline constexpr const char* kPostEffects = R"(
uniform vec3 uPixel;     // 1 / width, 1 / height, width / height
uniform float uVignette;
uniform float uGrain;
uniform float uSeed;
uniform vec3 uTint255;   // the tint in whole 255ths, divided by 255
float grainHash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33 + uSeed);
    return fract((p.x + p.y) * p.x);
}
vec3 postEffects(vec3 c) {
    // Worked as blending over an 8-bit framebuffer works it, so the picture is the one a
    // separate pass would make: the colour as written (clamped, in 255ths), the tint and then
    // the vignette's darkening each rounded to the nearest 255th, the grain added on top.
    // Whole 255ths times whole 255ths over 255 never fall on a half, so multiplying by
    // 1 / 255 rounds as dividing would, for a product instead of a division.
    const float inv255 = 1.0 / 255.0;
    vec3 dst = floor(clamp(c, 0.0, 1.0) * 255.0 + 0.5);
    dst = floor(dst * uTint255 + 0.5);
    vec2 p = gl_FragCoord.xy * uPixel.xy - 0.5;
    p.x *= uPixel.z;
    float t = clamp((length(p) - 0.3) * (1.0 / 0.65), 0.0, 1.0);
    float v = t * t * (3.0 - 2.0 * t) * uVignette;
    float g = uGrain * 0.5;
    float n = grainHash(gl_FragCoord.xy);
    float keep = (255.0 - floor(clamp(v + g, 0.0, 1.0) * 255.0 + 0.5)) * inv255;
    float grain = floor(clamp(n * g, 0.0, 1.0) * 255.0 + 0.5);
    return min(floor(dst * keep + 0.5) + grain, vec3(255.0)) * inv255;
}
)";

// The scene's surfaces. A software rasteriser runs both sides of every branch, uniform or
// not, and a shader that may discard loses the early depth test, so each kind of surface gets
// its own program, built from this body with the lines its kind needs:
//   CUTOUT  cuts fragments whose alpha is below uCutoff
//   LIT     lights the surface (else it glows at its colour)
//   GLINT   adds a metal's highlight where a light catches it
//   FLAT    lights a flat picture regardless of its facing
//   FOG     fades to the fog colour with distance
//   SPOT    lights the surface with spots too (before its point lamps)
//   DIRECTIONAL lights the surface with directional lights too (after its lamps)
//   BRIGHTNESS raises the colour to uGamma, the player's brightness (left out at 1)
//   POST    applies the frame's tint, vignette and grain here, where each pixel is written
//           last, instead of in a full-screen pass of its own
// A surface without a picture samples a white one (exactly 1): a program fewer per kind, for
// a sample's cost on the few such surfaces.
inline constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uGlint;   // 0..1: a metal's highlight where a light catches it
uniform float uGamma;   // 1 / the player's brightness setting
uniform vec4 uColor;
uniform float uCutoff;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;      // where the fog starts, 1 / its depth
// The lights come spots first, then point lamps, then directional ones. There is always a
// point lamp: a draw without one is given a black one, which adds exactly nothing.
uniform int uSpotCount;       // [0, uSpotCount) spots (SPOT only)
uniform int uLampCount;       // [uSpotCount, uLampCount) point lamps, at least one
uniform int uLightCount;      // [uLampCount, uLightCount) directional (DIRECTIONAL only)
uniform vec4 uLightPos[9];    // xyz position
uniform vec4 uLightDir[9];    // xyz direction, w range
uniform vec4 uLightColor[9];  // rgb already times intensity
uniform vec4 uLightCone[9];   // x cos of the outer half-angle, y of the inner, z 1 / range², w 1 / (y - x)
out vec4 fragColor;
vec3 n;
vec3 toEye;
vec3 light = vec3(0.0);
vec3 glint = vec3(0.0);
// How much of light i reaches here by distance, and the way to it. No square root: the
// falloff wants the squared distance, and the way is the offset times its inverse length.
float falloff(int i, out vec3 L) {
    vec3 d = uLightPos[i].xyz - vWorld;
    float dd = dot(d, d);
    L = d * inversesqrt(max(dd, 1e-8));
    float x = clamp(1.0 - dd * uLightCone[i].z, 0.0, 1.0);
    return x * x / (1.0 + 0.09 * dd);
}
void shade(int i, vec3 L, float att) {
#ifdef FLAT
    float ndl = 1.0;
#else
    float ndl = max(dot(n, L), 0.0);
#endif
    light += uLightColor[i].rgb * (ndl * att);
#ifdef GLINT
    float h = max(dot(n, normalize(L + toEye)), 0.0);
    // h to the 48th by squaring (h^16 * h^32): six products instead of a logarithm and an
    // exponential
    float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
    glint += uLightColor[i].rgb * (h16 * h16 * h16 * att * uGlint * 4.0);
#endif
}
void main() {
    vec4 base = uColor * vColor;
    base *= texture(uTex, vec2(vUV.x, -vUV.y));
#ifdef CUTOUT
    if (base.a < uCutoff) discard;
#endif
    vec3 c = base.rgb;
#ifdef LIT
    n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    light = uAmbient;
#ifdef GLINT
    toEye = normalize(uCamPos - vWorld);
#endif
    // Each kind of light in a loop of its own, its test at the end. The rasteriser works a
    // loop's body at least once, and once more than the loop runs when the test comes first,
    // every pixel masked off but paying in full; so the spots' and the directional lights'
    // loops are only in programs for surfaces one reaches, and the point lamps' loop always has
    // one to work.
    int i = 0;
#ifdef SPOT
    do {
        vec3 L;
        float att = falloff(i, L);
        // smoothstep from the outer edge to the inner, its division taken once for the frame
        float t = clamp((dot(-L, uLightDir[i].xyz) - uLightCone[i].x) * uLightCone[i].w, 0.0, 1.0);
        att *= t * t * (3.0 - 2.0 * t);
        shade(i, L, att);
    } while (++i < uSpotCount);
#endif
    do {
        vec3 L;
        float att = falloff(i, L);
        shade(i, L, att);
    } while (++i < uLampCount);
#ifdef DIRECTIONAL
    do {
        shade(i, -uLightDir[i].xyz, 1.0);
    } while (++i < uLightCount);
#endif
#ifdef GLINT
    c = base.rgb * light + glint;
#else
    c = base.rgb * light;
#endif
#ifdef FOG
    float f = clamp((length(vWorld - uCamPos) - uFog.x) * uFog.y, 0.0, 1.0);
    c = mix(c, uFogColor, f);
#endif
#endif
#ifdef BRIGHTNESS
    vec3 shown = pow(max(c, vec3(0.0)), vec3(uGamma));
#else
    vec3 shown = max(c, vec3(0.0));
#endif
#ifdef POST
    shown = postEffects(shown);
#endif
    fragColor = vec4(shown, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    fragColor = (uCoverage == 1 ? vec4(1.0, 1.0, 1.0, t.r) : t) * vColor;
}
)";

// Where the scene drew nothing: the clear colour with the frame's effects, drawn at the far
// plane after the scene so that the depth test leaves every drawn pixel alone.
inline constexpr const char* kBackgroundVertex = R"(
in vec2 aPos;
void main() { gl_Position = vec4(aPos, 1.0, 1.0); }
)";

inline constexpr const char* kBackgroundFragment = R"(
uniform vec3 uBackground;
out vec4 fragColor;
void main() { fragColor = vec4(postEffects(uBackground), 1.0); }
)";

}  // namespace engine::gl::shaders
