/*
 * Gives the render components their field lists and text forms, and runs the light flicker. Enum
 * names live in two tables that serve reading, writing and error messages alike, so these cannot
 * disagree. Flicker is a pure function of the game clock, rate, depth and seed: the first frame
 * stores the light's intensity, and later frames scale that stored value.
 */
#include "engine/render/RenderComponents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// A new enum value needs a row here, and the array's size raised; without one it is written as "?"
// and cannot be read back by name.
constexpr std::array<std::pair<const char*, MeshShape>, 4> kShapes{{
    {"box", MeshShape::Box}, {"quad", MeshShape::Quad}, {"plane", MeshShape::Plane}, {"billboard", MeshShape::Billboard}}};
constexpr std::array<std::pair<const char*, LightType>, 3> kLightTypes{{
    {"spot", LightType::Spot}, {"point", LightType::Point}, {"directional", LightType::Directional}}};

// On an unknown name out is left untouched, so a failed read or parse does not itself overwrite
// the field's earlier value.
template <class E, size_t N>
bool byName(const std::array<std::pair<const char*, E>, N>& table, std::string_view name, E& out) {
    for (const auto& [n, e] : table)
        if (name == n) {
            out = e;
            return true;
        }
    return false;
}

// Returns the table's own string literals, which live as long as the program, so callers may keep
// the pointer.
template <class E, size_t N>
const char* nameOf(const std::array<std::pair<const char*, E>, N>& table, E e) {
    for (const auto& [n, x] : table)
        if (x == e) return n;
    return "?";
}

// Builds the error text from the table, such as: one of "spot", "point", "directional".
template <class E, size_t N>
std::string choices(const std::array<std::pair<const char*, E>, N>& table) {
    std::string s = "one of";
    for (size_t i = 0; i < N; ++i) s += std::string(i ? ", \"" : " \"") + table[i].first + "\"";
    return s;
}

std::string quoted(const char* s) { return std::string("\"") + s + "\""; }

}  // namespace

const char* meshShapeName(MeshShape s) { return nameOf(kShapes, s); }
const char* lightTypeName(LightType t) { return nameOf(kLightTypes, t); }

void FieldCodec<MeshShape>::read(MeshShape& v, const Json& j, LoadContext& c, const std::string& p) {
    std::string s = c.string(j, p);
    if (!byName(kShapes, s, v)) c.fail(p, choices(kShapes));
}
std::string FieldCodec<MeshShape>::text(const MeshShape& v) { return quoted(meshShapeName(v)); }
bool FieldCodec<MeshShape>::parse(MeshShape& v, std::string_view t) { return byName(kShapes, t, v); }

void FieldCodec<LightType>::read(LightType& v, const Json& j, LoadContext& c, const std::string& p) {
    std::string s = c.string(j, p);
    if (!byName(kLightTypes, s, v)) c.fail(p, choices(kLightTypes));
}
std::string FieldCodec<LightType>::text(const LightType& v) { return quoted(lightTypeName(v)); }
bool FieldCodec<LightType>::parse(LightType& v, std::string_view t) { return byName(kLightTypes, t, v); }

void Material::describe(TypeInfo<Material>& t) {
    t.field("texture", &Material::texture)
     .field("color", &Material::color)
     .field("tiling", &Material::tiling)
     .field("tileSize", &Material::tileSize)
     .field("emissive", &Material::emissive)
     .field("alphaCutoff", &Material::alphaCutoff);
}

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material).field("isStatic", &MeshRenderer::isStatic);
}

void ModelRenderer::describe(TypeInfo<ModelRenderer>& t) {
    t.field("model", &ModelRenderer::model).field("color", &ModelRenderer::color).field("isStatic", &ModelRenderer::isStatic);
}

void LightFlicker::describe(TypeInfo<LightFlicker>& t) {
    t.field("depth", &LightFlicker::depth).field("rate", &LightFlicker::rate).field("seed", &LightFlicker::seed);
}

namespace {
// A value in [0, 1) for each whole step, the same on every machine.
float stepNoise(std::int64_t step) {
    // Hashing the step number needs no stored random state, so any moment can be evaluated in any
    // order. Unsigned arithmetic wraps by definition, which also makes negative steps well
    // behaved.
    std::uint64_t z = std::uint64_t(step) * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The shift keeps the top 24 of 64 bits, as many as a float holds exactly. The largest result
    // is therefore (2^24 - 1) / 2^24, and rounding cannot bring it to 1.
    return float((z ^ (z >> 31)) >> 40) / float(1u << 24);
}
}  // namespace

float LightFlicker::factorAt(double t) const {
    // Time is counted in noise steps, and each seed starts 97 steps further on so that lights do
    // not waver together. With t = 2.25, rate 10 and seed 1, x is 22.5 + 97 = 119.5: step 119,
    // halfway to 120. A negative rate counts as 0 and freezes the level.
    const double x = t * double(std::max(rate, 0.0f)) + double(seed) * 97.0;
    const auto step = std::int64_t(std::floor(x));
    const float f = float(x - double(step));
    // Mostly a soft waver between neighbouring steps; one step in eight a near blackout.
    auto level = [](std::int64_t s) {
        const float n = stepNoise(s);
        // Below 0.125 the step is dark; otherwise the level lies between 0.55 and 1. The second
        // draw uses a distant step, so brightness is not tied to the value that passed the
        // blackout test.
        return n < 0.125f ? 0.0f : 0.55f + 0.45f * stepNoise(s + 1000003);
    };
    const float a = level(step), b = level(step + 1);
    // This weight has zero slope at 0 and 1, so the level passes from one step to the next without
    // a visible kink.
    const float w = f * f * (3 - 2 * f);
    const float d = std::clamp(depth, 0.0f, 1.0f);
    // Depth sets how much of the dip is applied: level 0.6 at depth 0.5 gives 1 - 0.5 * 0.4 = 0.8.
    // Depth 0 gives a steady 1.
    return 1 - d * (1 - (a + (b - a) * w));
}

// The starting intensity must be kept apart, because onFrame overwrites the light's own value;
// scaling that value again each frame would compound the dips.
void LightFlicker::onFirstFrame() {
    if (auto* l = object().getComponent<Light>()) base_ = l->intensity;
}

// The light is looked up each frame, so one removed later is simply skipped. While this runs, an
// intensity set by other code lasts only until the next frame.
void LightFlicker::onFrame() {
    auto* l = object().getComponent<Light>();
    if (!l || base_ < 0) return;
    l->intensity = base_ * factorAt(engine().clock().time());
}

void Light::describe(TypeInfo<Light>& t) {
    t.field("kind", &Light::kind)
     .field("color", &Light::color)
     .field("intensity", &Light::intensity)
     .field("range", &Light::range)
     .field("spotAngle", &Light::spotAngle)
     .field("innerSpotAngle", &Light::innerSpotAngle);
}

void RenderSettings::describe(TypeInfo<RenderSettings>& t) {
    t.field("ambientColor", &RenderSettings::ambientColor)
     .field("fogColor", &RenderSettings::fogColor)
     .field("fogStart", &RenderSettings::fogStart)
     .field("fogEnd", &RenderSettings::fogEnd)
     .field("fullBright", &RenderSettings::fullBright)
     .field("clearColor", &RenderSettings::clearColor)
     .field("brightness", &RenderSettings::brightness);
}

// With several enabled, the first in findAll's order wins. Null means none is enabled, so callers
// must be ready for it.
RenderSettings* RenderSettings::current(Engine& engine) {
    for (RenderSettings* s : engine.findAll<RenderSettings>())
        if (s->enabled()) return s;
    return nullptr;
}

// No fields to list: the component carries no settings through its description.
void FullBright::describe(TypeInfo<FullBright>&) {}

void PostProcessVolume::describe(TypeInfo<PostProcessVolume>& t) {
    t.field("vignette", &PostProcessVolume::vignette)
     .field("grain", &PostProcessVolume::grain)
     .field("tint", &PostProcessVolume::tint);
}

}  // namespace engine
