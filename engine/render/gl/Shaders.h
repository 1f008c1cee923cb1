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

inline constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform float uGlint;   // 0..1: a metal's highlight where a light catches it
uniform float uGamma;   // 1 / the player's brightness setting
uniform vec4 uColor;
uniform float uCutoff;
uniform int uEmissive;
uniform int uFlat;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uFogOn;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w: 0 spot, 1 point, 2 directional
uniform vec4 uLightDir[8];    // xyz direction, w range
uniform vec4 uLightColor[8];  // rgb already times intensity
uniform vec4 uLightCone[8];   // x cos of the outer half-angle, y of the inner
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uHasTex == 1) base *= texture(uTex, vec2(vUV.x, -vUV.y));
    if (base.a < uCutoff) discard;
    vec3 c = base.rgb;
    if (uEmissive == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        vec3 glint = vec3(0.0);
        vec3 toEye = normalize(uCamPos - vWorld);
        for (int i = 0; i < 8; ++i) {
            if (i >= uLightCount) break;
            float kind = uLightPos[i].w;
            vec3 L;
            float att = 1.0;
            if (kind > 1.5) {
                L = -uLightDir[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                L = d / max(dist, 1e-4);
                float r = max(uLightDir[i].w, 1e-3);
                float x = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);
                att = x * x / (1.0 + 0.09 * dist * dist);
                if (kind < 0.5) att *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-L, uLightDir[i].xyz));
            }
            float ndl = uFlat == 1 ? 1.0 : max(dot(n, L), 0.0);
            light += uLightColor[i].rgb * (ndl * att);
            if (uGlint > 0.0) {
                float h = max(dot(n, normalize(L + toEye)), 0.0);
                glint += uLightColor[i].rgb * (pow(h, 48.0) * att * uGlint * 4.0);
            }
        }
        c = base.rgb * light + glint;
        if (uFogOn == 1) {
            float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
            c = mix(c, uFogColor, f);
        }
    }
    fragColor = vec4(pow(max(c, vec3(0.0)), vec3(uGamma)), 1.0);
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

// Full-screen effects over the drawn scene, by blending: mode 0 vignette and grain
// (dst × (1 − a) + grain), mode 1 a tint (dst × tint).
inline constexpr const char* kPostVertex = R"(
in vec2 aPos;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); }
)";

inline constexpr const char* kPostFragment = R"(
uniform vec2 uScreen;
uniform float uVignette;
uniform float uGrain;
uniform float uSeed;
uniform int uMode;
uniform vec3 uTint;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33 + uSeed);
    return fract((p.x + p.y) * p.x);
}
void main() {
    if (uMode == 1) { fragColor = vec4(uTint, 1.0); return; }
    vec2 p = gl_FragCoord.xy / uScreen - 0.5;
    p.x *= uScreen.x / uScreen.y;
    float v = smoothstep(0.3, 0.95, length(p)) * uVignette;
    float n = hash(gl_FragCoord.xy);
    float g = uGrain * 0.5;
    fragColor = vec4(vec3(n * g), clamp(v + g, 0.0, 1.0));
}
)";

}  // namespace engine::gl::shaders
