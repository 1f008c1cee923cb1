#include "engine/render/RenderComponents.h"

#include <array>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

constexpr std::array<std::pair<const char*, MeshShape>, 4> kShapes{{
    {"box", MeshShape::Box}, {"quad", MeshShape::Quad}, {"plane", MeshShape::Plane}, {"billboard", MeshShape::Billboard}}};
constexpr std::array<std::pair<const char*, LightType>, 3> kLightTypes{{
    {"spot", LightType::Spot}, {"point", LightType::Point}, {"directional", LightType::Directional}}};

template <class E, size_t N>
bool byName(const std::array<std::pair<const char*, E>, N>& table, std::string_view name, E& out) {
    for (const auto& [n, e] : table)
        if (name == n) {
            out = e;
            return true;
        }
    return false;
}

template <class E, size_t N>
const char* nameOf(const std::array<std::pair<const char*, E>, N>& table, E e) {
    for (const auto& [n, x] : table)
        if (x == e) return n;
    return "?";
}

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
    t.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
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
     .field("clearColor", &RenderSettings::clearColor);
}

RenderSettings* RenderSettings::current(Engine& engine) {
    for (RenderSettings* s : engine.findAll<RenderSettings>())
        if (s->enabled()) return s;
    return nullptr;
}

void FullBright::describe(TypeInfo<FullBright>&) {}

void PostProcessVolume::describe(TypeInfo<PostProcessVolume>& t) {
    t.field("vignette", &PostProcessVolume::vignette)
     .field("grain", &PostProcessVolume::grain)
     .field("tint", &PostProcessVolume::tint);
}

}  // namespace engine
