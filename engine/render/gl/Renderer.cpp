#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/model/ModelLoader.h"
#include "engine/render/Frustum.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PoseInterpolation.h"
#include "engine/render/StaticGeometry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/UiLayers.h"
#include "engine/render/gl/FontTexture.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/SceneTextures.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/TextureUpload.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"

#include <zlib.h>

#include <cstdlib>

namespace {
// The deflate stream of a written picture comes from zlib at its fastest level: several times
// quicker than the writer's own compressor, for files a little larger. stb frees the result
// with free().
unsigned char* deflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, uLong(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = int(size);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS deflateFast
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine::gl {

namespace {

// Where each primitive sits in the shared vertex buffer.
struct Span { GLint first = 0; GLsizei count = 0; };

struct MeshVertex { float pos[3], normal[3], uv[2], axisU[3], axisV[3]; };
struct UiVertex { float x, y, u, v, r, g, b, a; };

void addFace(std::vector<MeshVertex>& out, Vec3 n, Vec3 u, Vec3 v, Vec3 centre) {
    Vec3 c[4] = {centre - u * 0.5f - v * 0.5f, centre + u * 0.5f - v * 0.5f, centre + u * 0.5f + v * 0.5f,
                 centre - u * 0.5f + v * 0.5f};
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vec3 au = glm::abs(u), av = glm::abs(v);
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({{c[i].x, c[i].y, c[i].z}, {n.x, n.y, n.z}, {uv[i][0], uv[i][1]}, {au.x, au.y, au.z}, {av.x, av.y, av.z}});
}

// A model drawn where its object stands (doors that swing, keys that are taken): its
// primitives in one buffer, drawn each under its part's transform.
struct GpuModel {
    std::shared_ptr<const Model> model;
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range { int part; GLuint first; GLsizei count; int material; };
    std::vector<Range> ranges;
    std::vector<GLuint> textures;  // per model texture; 0 for none
};

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
};

}  // namespace

struct Renderer::Impl {
    Engine& engine;
    Api gl;
    bool ok = false;
    Program scene, ui, post;
    GLuint meshVao = 0, meshVbo = 0, uiVao = 0, uiVbo = 0, postVao = 0, postVbo = 0;
    Span box, quad, plane, enemyPicture;
    GLuint white = 0;
    FontTexture font{gl};
    SceneTextures sceneTextures{engine, gl};
    UiTextures uiTextures{gl};
    std::vector<UiVertex> batch;
    GLuint batchTex = 0;
    bool batchCoverage = false;
    Vec2 screen{1, 1};
    RenderStats* stats = nullptr;
    unsigned frame = 0;
    GLsync inFlight = nullptr;  // the end of the previous frame

    ModelLibrary models;
    std::unordered_map<std::string, GpuModel> gpuModels;
    // The merged static geometry, rebuilt when the set of static renderers changes.
    StaticGeometry statics;
    std::vector<GLuint> staticTextures;  // per batch
    std::uint64_t staticsSignature = 0;
    bool staticsBuilt = false;
    GLuint staticVao = 0, staticVbo = 0, staticIbo = 0;
    // Per-frame lists kept between frames, so that drawing allocates nothing once warm.
    struct L { Vec4 pos, dir, color, cone; float rank; };
    std::vector<L> lights;
    std::vector<int> chosen, sent;

    explicit Impl(Engine& e) : engine(e), models(e) {}

    ~Impl() {
        if (!ok) return;
        for (auto& [k, m] : gpuModels) {
            GLuint b[] = {m.vbo, m.ibo};
            gl.DeleteBuffers(2, b);
            gl.DeleteVertexArrays(1, &m.vao);
        }
        GLuint sb[] = {staticVbo, staticIbo};
        gl.DeleteBuffers(2, sb);
        gl.DeleteVertexArrays(1, &staticVao);
        if (inFlight) gl.DeleteSync(inFlight);
        sceneTextures.release();
        uiTextures.release();
        font.release();
        gl.DeleteTextures(1, &white);
        GLuint bufs[] = {meshVbo, uiVbo, postVbo};
        gl.DeleteBuffers(3, bufs);
        GLuint vaos[] = {meshVao, uiVao, postVao};
        gl.DeleteVertexArrays(3, vaos);
        gl.DeleteProgram(scene.id);
        gl.DeleteProgram(ui.id);
        gl.DeleteProgram(post.id);
    }

    GLuint compile(GLenum kind, const char* body, std::string* error) {
        std::string header = gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
        std::string src = header + body;
        const char* p = src.c_str();
        GLuint s = gl.CreateShader(kind);
        gl.ShaderSource(s, 1, &p, nullptr);
        gl.CompileShader(s);
        GLint good = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &good);
        if (!good) {
            char log[2048] = {};
            gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
            if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    }

    bool link(Program& prog, const char* vs, const char* fs, std::initializer_list<const char*> attributes,
              std::initializer_list<const char*> uniforms, std::string* error) {
        GLuint v = compile(GL_VERTEX_SHADER, vs, error);
        GLuint f = v ? compile(GL_FRAGMENT_SHADER, fs, error) : 0;
        if (!v || !f) {
            if (v) gl.DeleteShader(v);
            return false;
        }
        prog.id = gl.CreateProgram();
        gl.AttachShader(prog.id, v);
        gl.AttachShader(prog.id, f);
        GLuint loc = 0;
        for (const char* a : attributes) gl.BindAttribLocation(prog.id, loc++, a);
        gl.LinkProgram(prog.id);
        gl.DeleteShader(v);
        gl.DeleteShader(f);
        GLint good = 0;
        gl.GetProgramiv(prog.id, GL_LINK_STATUS, &good);
        if (!good) {
            char log[2048] = {};
            gl.GetProgramInfoLog(prog.id, sizeof log, nullptr, log);
            if (error) *error = std::string("shader link: ") + log;
            return false;
        }
        for (const char* u : uniforms) prog.uniforms[u] = gl.GetUniformLocation(prog.id, u);
        return true;
    }

    GLint u(Program& p, const char* name) {
        auto it = p.uniforms.find(name);
        if (it != p.uniforms.end()) return it->second;
        return p.uniforms[name] = gl.GetUniformLocation(p.id, name);
    }

    bool init(Loader loader, bool es, std::string* error) {
        const char* miss = nullptr;
        if (!gl.load(loader, es, &miss)) {
            if (error) *error = std::string("OpenGL function missing: ") + miss;
            return false;
        }
        if (!link(scene, shaders::kSceneVertex, shaders::kSceneFragment, {"aPos", "aNormal", "aUV", "aAxisU", "aAxisV", "aColor"}, {}, error) ||
            !link(ui, shaders::kUiVertex, shaders::kUiFragment, {"aPos", "aUV", "aColor"}, {}, error) ||
            !link(post, shaders::kPostVertex, shaders::kPostFragment, {"aPos"}, {}, error))
            return false;

        std::vector<MeshVertex> v;
        const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
        // Each face's u runs to the viewer's right and v up, seen from outside.
        box.first = 0;
        addFace(v, Z, -X, Y, Z * 0.5f);
        addFace(v, -Z, X, Y, -Z * 0.5f);
        addFace(v, X, Z, Y, X * 0.5f);
        addFace(v, -X, -Z, Y, -X * 0.5f);
        addFace(v, Y, X, Z, Y * 0.5f);
        addFace(v, -Y, -X, Z, -Y * 0.5f);
        box.count = GLsizei(v.size());
        quad.first = GLint(v.size());
        addFace(v, Z, -X, Y, Vec3(0));
        quad.count = 6;
        plane.first = GLint(v.size());
        addFace(v, Y, X, Z, Vec3(0));
        plane.count = 6;
        // The enemy's picture lies in the object's x–z plane with its top toward -z: the
        // billboard rotation pitches it 90° (Euler (90, yaw, 0)), which stands it upright with
        // the picture's top up and its face along the yaw.
        enemyPicture.first = GLint(v.size());
        addFace(v, Y, -X, -Z, Vec3(0));
        enemyPicture.count = 6;

        gl.GenVertexArrays(1, &meshVao);
        gl.BindVertexArray(meshVao);
        gl.GenBuffers(1, &meshVbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, meshVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        const size_t offsets[] = {offsetof(MeshVertex, pos), offsetof(MeshVertex, normal), offsetof(MeshVertex, uv),
                                  offsetof(MeshVertex, axisU), offsetof(MeshVertex, axisV)};
        const GLint sizes[] = {3, 3, 2, 3, 3};
        for (GLuint i = 0; i < 5; ++i) {
            gl.EnableVertexAttribArray(i);
            gl.VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsets[i]));
        }

        gl.GenVertexArrays(1, &uiVao);
        gl.BindVertexArray(uiVao);
        gl.GenBuffers(1, &uiVbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));

        const float full[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        gl.GenVertexArrays(1, &postVao);
        gl.BindVertexArray(postVao);
        gl.GenBuffers(1, &postVbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, postVbo);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof full, full, GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl.BindVertexArray(0);

        const std::uint8_t px[4] = {255, 255, 255, 255};
        white = uploadTexture(gl, 1, 1, px, false);

        std::string why;
        if (!font.open(joinPath(engine.config().contentDir, FontAtlas::kGameFont), &why))
            engine.log().error("renderer: texts are not drawn: " + why);
        ok = true;
        return true;
    }

    // ---- the scene -----------------------------------------------------------------------

    // The same vertex layout for merged statics and for single models: position, normal,
    // coordinates and colour; the face axes the primitives use for world-size tiling stay
    // unbound (zero), as these coordinates are final.
    void vertexLayout(GLsizei stride, size_t pos, size_t normal, size_t uv, size_t color) {
        // Colours come as four bytes (0..255), read as 0..1.
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(pos));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(normal));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(uv));
        if (color != size_t(-1)) {
            gl.EnableVertexAttribArray(5);
            gl.VertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(color));
        }
    }

    void rebuildStatics() {
        statics = buildStaticGeometry(engine, models);
        staticTextures.clear();
        for (const StaticBatch& b : statics.batches)
            staticTextures.push_back(b.embedded ? sceneTextures.embedded(b.embeddedKey, *b.embedded)
                                                : sceneTextures.forPath(b.texture));
        if (!staticVao) {
            gl.GenVertexArrays(1, &staticVao);
            gl.GenBuffers(1, &staticVbo);
            gl.GenBuffers(1, &staticIbo);
        }
        gl.BindVertexArray(staticVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, staticVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(statics.vertices.size() * sizeof(StaticVertex)), statics.vertices.data(),
                      GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, staticIbo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(statics.indices.size() * sizeof(std::uint32_t)),
                      statics.indices.data(), GL_STATIC_DRAW);
        vertexLayout(sizeof(StaticVertex), offsetof(StaticVertex, position), offsetof(StaticVertex, normal),
                     offsetof(StaticVertex, uv), offsetof(StaticVertex, color));
        gl.BindVertexArray(0);
        // The geometry lives on in the buffers; only the batches are needed from here on.
        statics.vertices = {};
        statics.indices = {};
        staticsBuilt = true;
    }

    GpuModel* gpuModel(const std::string& path) {
        if (auto it = gpuModels.find(path); it != gpuModels.end()) return it->second.model ? &it->second : nullptr;
        GpuModel& g = gpuModels[path];
        g.model = models.get(path);
        if (!g.model) return nullptr;
        const Model& m = *g.model;
        std::vector<ModelVertex> verts;
        std::vector<std::uint32_t> idx;
        for (size_t p = 0; p < m.parts.size(); ++p)
            for (const ModelPrimitive& prim : m.meshes[size_t(m.parts[p].mesh)].primitives) {
                const auto base = std::uint32_t(verts.size());
                g.ranges.push_back({int(p), GLuint(idx.size()), GLsizei(prim.indices.size()), prim.material});
                for (const ModelVertex& v : prim.vertices) verts.push_back({v.position, v.normal, Vec2(v.uv.x, -v.uv.y)});
                for (std::uint32_t i : prim.indices) idx.push_back(base + i);
            }
        for (size_t t = 0; t < m.textures.size(); ++t) {
            const ModelTexture& mt = m.textures[t];
            g.textures.push_back(mt.uri.empty() ? sceneTextures.embedded(path + "#" + std::to_string(t), mt.image)
                                                : sceneTextures.forPath(resolveModelUri(path, mt.uri)));
        }
        gl.GenVertexArrays(1, &g.vao);
        gl.BindVertexArray(g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(ModelVertex)), verts.data(), GL_STATIC_DRAW);
        gl.GenBuffers(1, &g.ibo);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
        vertexLayout(sizeof(ModelVertex), offsetof(ModelVertex, position), offsetof(ModelVertex, normal),
                     offsetof(ModelVertex, uv), size_t(-1));
        gl.BindVertexArray(0);
        return &g;
    }

    void drawScene(int width, int height) {
        RenderSettings defaults;
        RenderSettings* settings = RenderSettings::current(engine);
        const RenderSettings& s = settings ? *settings : defaults;
        gl.ClearColor(s.clearColor.x, s.clearColor.y, s.clearColor.z, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Camera* cam = Camera::main(engine);
        if (!cam || !cam->object().activeInHierarchy()) return;

        const PoseInterpolation* smooth = engine.findSystem<PoseInterpolation>();
        auto offsetOf = [&](const SceneObject& o) { return smooth ? smooth->drawOffset(o) : Vec3(0); };

        const Transform& ct = cam->object().transform();
        Vec3 camPos = ct.position() + offsetOf(cam->object());
        Quat camRot = ct.rotation();
        Mat4 view = glm::mat4_cast(glm::conjugate(camRot)) * glm::translate(Mat4(1), -camPos);
        float aspect = height > 0 ? float(width) / float(height) : 1;
        float nearClip = std::max(cam->nearClip, 0.001f), farClip = std::max(cam->farClip, nearClip + 0.01f);
        Mat4 proj = glm::perspectiveLH_NO(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
        Mat4 viewProj = proj * view;

        bool fullBright = s.fullBright;
        engine.forEachComponent<FullBright>([&](FullBright& f) {
            if (f.isActiveAndEnabled()) fullBright = true;
        });

        lights.clear();
        const bool fogOn = !fullBright;
        const float fogEnd = std::max(s.fogEnd, s.fogStart + 0.01f);
        engine.forEachComponent<Light>([&](Light& light) {
            Light* l = &light;
            if (!l->isActiveAndEnabled() || l->intensity <= 0) return;
            const Transform& t = l->object().transform();
            Vec3 p = t.position() + offsetOf(l->object());
            Vec3 d = glm::normalize(t.forward());
            float outer = std::clamp(l->spotAngle, 0.1f, 179.0f) * 0.5f;
            float inner = std::clamp(l->innerSpotAngle, 0.0f, l->spotAngle) * 0.5f;
            float cosOuter = std::cos(glm::radians(outer)), cosInner = std::cos(glm::radians(inner));
            if (cosInner - cosOuter < 1e-3f) cosInner = cosOuter + 1e-3f;  // smoothstep needs an edge
            float rank = l->kind == LightType::Directional ? -1 : glm::length(p - camPos) - l->range;
            lights.push_back({Vec4(p, float(int(l->kind))), Vec4(d, std::max(l->range, 0.01f)),
                              Vec4(l->color * l->intensity, 1), Vec4(cosOuter, cosInner, 0, 0), rank});
        });
        // Whatever a light reaches from beyond the fog's end is fog-coloured anyway.
        if (fogOn)
            lights.erase(std::remove_if(lights.begin(), lights.end(), [&](const L& l) { return l.rank > fogEnd; }), lights.end());
        std::stable_sort(lights.begin(), lights.end(), [](const L& a, const L& b) { return a.rank < b.rank; });
        stats->lights = int(std::min(lights.size(), size_t(kMaxLights)));

        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_TRUE);
        // Back faces are culled (every box and model is closed); flat pictures and materials
        // that ask for it are drawn from both sides.
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(GL_BACK);
        bool culling = true;
        auto cullBackFaces = [&](bool on) {
            if (on == culling) return;
            if (on) gl.Enable(GL_CULL_FACE);
            else gl.Disable(GL_CULL_FACE);
            culling = on;
        };
        gl.Disable(GL_BLEND);
        const Frustum frustum(viewProj);
        if (!staticsBuilt || staticSignature(engine) != staticsSignature) {
            staticsSignature = staticSignature(engine);
            rebuildStatics();
        }
        gl.UseProgram(scene.id);
        gl.BindVertexArray(meshVao);
        gl.UniformMatrix4fv(u(scene, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        Vec3 ambient = fullBright ? Vec3(1) : s.ambientColor;
        gl.Uniform3f(u(scene, "uAmbient"), ambient.x, ambient.y, ambient.z);
        gl.Uniform3f(u(scene, "uCamPos"), camPos.x, camPos.y, camPos.z);
        gl.Uniform3f(u(scene, "uFogColor"), s.fogColor.x, s.fogColor.y, s.fogColor.z);
        gl.Uniform2f(u(scene, "uFog"), s.fogStart, std::max(s.fogEnd, s.fogStart + 0.01f));
        gl.Uniform1i(u(scene, "uFogOn"), fullBright ? 0 : 1);
        gl.Uniform1i(u(scene, "uTex"), 0);
        gl.Uniform1f(u(scene, "uGamma"), 1.0f / std::clamp(s.brightness, 0.25f, 4.0f));
        // Each mesh is lit only by the (nearest kMaxLights) lights whose range reaches its
        // bounds: every light costs every pixel of a software-rasterised frame.
        sent.assign(1, -1);
        auto lightForBox = [&](Vec3 centre, Vec3 half) {
            chosen.clear();
            if (fullBright) return;
            for (size_t i = 0; i < lights.size() && chosen.size() < size_t(kMaxLights); ++i) {
                const L& l = lights[i];
                bool directional = l.pos.w > 1.5f;
                Vec3 nearest = glm::clamp(Vec3(l.pos), centre - half, centre + half);
                if (directional || glm::length(nearest - Vec3(l.pos)) <= l.dir.w) chosen.push_back(int(i));
            }
            if (chosen == sent) return;
            sent = chosen;
            Vec4 lp[kMaxLights], ld[kMaxLights], lc[kMaxLights], lk[kMaxLights];
            GLsizei n = GLsizei(chosen.size());
            for (GLsizei i = 0; i < n; ++i) {
                const L& l = lights[size_t(chosen[size_t(i)])];
                lp[i] = l.pos, ld[i] = l.dir, lc[i] = l.color, lk[i] = l.cone;
            }
            gl.Uniform1i(u(scene, "uLightCount"), int(n));
            if (n == 0) return;
            gl.Uniform4fv(u(scene, "uLightPos"), n, glm::value_ptr(lp[0]));
            gl.Uniform4fv(u(scene, "uLightDir"), n, glm::value_ptr(ld[0]));
            gl.Uniform4fv(u(scene, "uLightColor"), n, glm::value_ptr(lc[0]));
            gl.Uniform4fv(u(scene, "uLightCone"), n, glm::value_ptr(lk[0]));
        };
        auto lightFor = [&](const Mat4& model) {
            lightForBox(Vec3(model[3]), (glm::abs(Vec3(model[0])) + glm::abs(Vec3(model[1])) + glm::abs(Vec3(model[2]))) * 0.5f);
        };
        if (fullBright) gl.Uniform1i(u(scene, "uLightCount"), 0);
        gl.ActiveTexture(GL_TEXTURE0);

        // The merged statics: a batch per cell and surface, left out when its cell is out of view.
        gl.BindVertexArray(staticVao);
        gl.Uniform3f(u(scene, "uScale"), 1, 1, 1);
        gl.Uniform2f(u(scene, "uTiling"), 1, 1);
        gl.Uniform1f(u(scene, "uInvTile"), 0);
        gl.Uniform4f(u(scene, "uColor"), 1, 1, 1, 1);
        gl.Uniform1i(u(scene, "uFlat"), 0);
        const Mat4 identity(1);
        gl.UniformMatrix4fv(u(scene, "uModel"), 1, GL_FALSE, glm::value_ptr(identity));
        for (size_t i = 0; i < statics.batches.size(); ++i) {
            const StaticBatch& b = statics.batches[i];
            if (b.indexCount == 0 || !frustum.mayShow(b.boundsMin, b.boundsMax)) continue;
            lightForBox((b.boundsMin + b.boundsMax) * 0.5f, (b.boundsMax - b.boundsMin) * 0.5f);
            const GLuint tex = staticTextures[i];
            gl.BindTexture(GL_TEXTURE_2D, tex ? tex : white);
            gl.Uniform1i(u(scene, "uHasTex"), tex ? 1 : 0);
            gl.Uniform1f(u(scene, "uCutoff"), b.cutoff);
            gl.Uniform1i(u(scene, "uEmissive"), b.emissive ? 1 : 0);
            gl.Uniform1f(u(scene, "uGlint"), b.glint);
            cullBackFaces(!b.doubleSided);
            gl.DrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(std::uint32_t)));
            ++stats->drawCalls;
            stats->triangles += int(b.indexCount / 3);
            stats->meshes += b.members;
        }
        gl.Uniform1f(u(scene, "uGlint"), 0);

        // Models that move: each primitive under its object's and its part's transforms.
        gl.VertexAttrib4f(5, 1, 1, 1, 1);
        engine.forEachComponent<ModelRenderer>([&](ModelRenderer& r) {
            if (r.isStatic || !r.isActiveAndEnabled() || r.model.empty()) return;
            GpuModel* g = gpuModel(r.model);
            if (!g) return;
            const Transform& t = r.object().transform();
            const Mat4 world = glm::translate(Mat4(1), offsetOf(r.object())) * t.worldMatrix();
            Vec3 lo, hi;
            transformBounds(world, g->model->boundsMin, g->model->boundsMax, lo, hi);
            if (!frustum.mayShow(lo, hi)) return;
            lightForBox((lo + hi) * 0.5f, (hi - lo) * 0.5f);
            gl.BindVertexArray(g->vao);
            const Vec3 scale = t.lossyScale();
            gl.Uniform3f(u(scene, "uScale"), scale.x, scale.y, scale.z);
            for (const GpuModel::Range& range : g->ranges) {
                const Mat4 m = world * g->model->parts[size_t(range.part)].transform;
                ModelMaterial mat;
                if (range.material >= 0) mat = g->model->materials[size_t(range.material)];
                const bool glows = mat.emissive != Vec3(0);
                const GLuint tex = mat.texture >= 0 ? g->textures[size_t(mat.texture)] : 0;
                const Vec4 c = glows ? Vec4(mat.emissive, 1) : mat.baseColor * r.color;
                gl.UniformMatrix4fv(u(scene, "uModel"), 1, GL_FALSE, glm::value_ptr(m));
                gl.BindTexture(GL_TEXTURE_2D, tex ? tex : white);
                gl.Uniform1i(u(scene, "uHasTex"), tex ? 1 : 0);
                gl.Uniform4f(u(scene, "uColor"), c.r, c.g, c.b, c.a);
                gl.Uniform1f(u(scene, "uCutoff"), mat.alphaCutoff);
                gl.Uniform1i(u(scene, "uEmissive"), glows ? 1 : 0);
                gl.Uniform1f(u(scene, "uGlint"), glows ? 0 : mat.metallic);
                cullBackFaces(!mat.doubleSided);
                gl.DrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(range.first) * 4));
                ++stats->drawCalls;
                stats->triangles += int(range.count / 3);
            }
            ++stats->meshes;
        });
        gl.Uniform1f(u(scene, "uGlint"), 0);
        gl.Uniform2f(u(scene, "uTiling"), 1, 1);

        // The primitives that move or were not marked static, one draw each.
        gl.BindVertexArray(meshVao);
        engine.forEachComponent<MeshRenderer>([&](MeshRenderer& renderer) {
            MeshRenderer* m = &renderer;
            if (m->isStatic && m->mesh != MeshShape::Billboard) return;
            if (!m->isActiveAndEnabled()) return;
            const Transform& t = m->object().transform();
            Mat4 model = glm::translate(Mat4(1), offsetOf(m->object())) * t.worldMatrix();
            Vec3 lo, hi;
            transformBounds(model, Vec3(-0.5f), Vec3(0.5f), lo, hi);
            if (!frustum.mayShow(lo, hi)) return;
            lightFor(model);
            Vec3 scale = t.lossyScale();
            const Material& mat = m->material;
            GLuint tex = sceneTextures.forPath(mat.texture);
            gl.BindTexture(GL_TEXTURE_2D, tex ? tex : white);
            gl.UniformMatrix4fv(u(scene, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
            gl.Uniform3f(u(scene, "uScale"), scale.x, scale.y, scale.z);
            gl.Uniform2f(u(scene, "uTiling"), mat.tiling.x, mat.tiling.y);
            gl.Uniform1f(u(scene, "uInvTile"), mat.tileSize > 0 ? 1.0f / mat.tileSize : 0.0f);
            gl.Uniform1i(u(scene, "uHasTex"), tex ? 1 : 0);
            gl.Uniform4f(u(scene, "uColor"), mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            bool billboard = m->mesh == MeshShape::Billboard;
            gl.Uniform1f(u(scene, "uCutoff"), billboard || mat.alphaCutoff > 0 ? std::clamp(mat.alphaCutoff, 0.0f, 1.0f) : 0.0f);
            gl.Uniform1i(u(scene, "uEmissive"), mat.emissive ? 1 : 0);
            gl.Uniform1i(u(scene, "uFlat"), billboard ? 1 : 0);
            const Span& sp = m->mesh == MeshShape::Box         ? box
                             : m->mesh == MeshShape::Plane     ? plane
                             : m->mesh == MeshShape::Billboard ? enemyPicture
                                                               : quad;
            cullBackFaces(m->mesh == MeshShape::Box);
            gl.DrawArrays(GL_TRIANGLES, sp.first, sp.count);
            ++stats->meshes;
            ++stats->drawCalls;
            stats->triangles += int(sp.count / 3);
        });
        gl.Disable(GL_CULL_FACE);
        gl.BindVertexArray(0);
    }

    void drawPost(int width, int height) {
        float vignette = 0, grain = 0;
        Vec3 tint(1);
        for (PostProcessVolume* v : engine.findAll<PostProcessVolume>()) {
            if (!v->isActiveAndEnabled()) continue;
            vignette = std::max(vignette, std::clamp(v->vignette, 0.0f, 1.0f));
            grain = std::max(grain, std::clamp(v->grain, 0.0f, 1.0f));
            tint *= glm::clamp(v->tint, Vec3(0), Vec3(1));
        }
        if (vignette <= 0 && grain <= 0 && tint == Vec3(1)) return;
        gl.Disable(GL_DEPTH_TEST);
        gl.Enable(GL_BLEND);
        gl.UseProgram(post.id);
        gl.BindVertexArray(postVao);
        gl.Uniform2f(u(post, "uScreen"), float(width), float(height));
        gl.Uniform1f(u(post, "uSeed"), float(frame % 97));
        if (tint != Vec3(1)) {
            gl.BlendFunc(GL_DST_COLOR, GL_ZERO);
            gl.Uniform1i(u(post, "uMode"), 1);
            gl.Uniform3f(u(post, "uTint"), tint.x, tint.y, tint.z);
            gl.DrawArrays(GL_TRIANGLES, 0, 6);
        }
        if (vignette > 0 || grain > 0) {
            gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl.Uniform1i(u(post, "uMode"), 0);
            gl.Uniform1f(u(post, "uVignette"), vignette);
            gl.Uniform1f(u(post, "uGrain"), grain);
            gl.DrawArrays(GL_TRIANGLES, 0, 6);
        }
        gl.BindVertexArray(0);
    }

    // ---- the interface ---------------------------------------------------------------------

    void flush() {
        if (batch.empty()) return;
        gl.BindTexture(GL_TEXTURE_2D, batchTex);
        gl.Uniform1i(u(ui, "uCoverage"), batchCoverage ? 1 : 0);
        gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(UiVertex)), batch.data(), GL_STREAM_DRAW);
        gl.DrawArrays(GL_TRIANGLES, 0, GLsizei(batch.size()));
        batch.clear();
    }

    void use(GLuint tex, bool coverage) {
        if (tex != batchTex || coverage != batchCoverage) flush();
        batchTex = tex;
        batchCoverage = coverage;
    }

    // Corners bottom-left, top-left, top-right, bottom-right with their texture coordinates.
    void quadOf(const Vec2 p[4], const Vec2 t[4], Color c) {
        for (int i : {0, 1, 2, 0, 2, 3}) batch.push_back({p[i].x, p[i].y, t[i].x, t[i].y, c.r, c.g, c.b, c.a});
    }

    void rect(float x, float y, float w, float h, Color c) {
        use(white, false);
        Vec2 p[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        Vec2 t[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        quadOf(p, t, c);
    }

    void text(const std::string& s, float x, float y, float w, float h, int px, int alignment, Color c) {
        if (!font.ready() || s.empty() || px <= 0) return;
        std::vector<TextQuad> quads = font.layout(s, px, w, h, alignment);
        if (font.stale()) {
            flush();
            font.upload();
        }
        use(font.texture(), true);
        for (const TextQuad& q : quads) {
            Vec2 p[4] = {{x + q.x0, y + q.y0}, {x + q.x0, y + q.y1}, {x + q.x1, y + q.y1}, {x + q.x1, y + q.y0}};
            Vec2 t[4] = {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}};
            quadOf(p, t, c);
        }
        stats->textQuads += int(quads.size());
    }

    void picture(const std::array<Vec3, 4>& c, const TexturePtr& tex, Rect r, Color color) {
        GLuint id = uiTextures.of(tex, white);
        use(id, false);
        Vec2 p[4] = {Vec2(c[0]), Vec2(c[1]), Vec2(c[2]), Vec2(c[3])};
        float u0 = 0, u1 = 1, vb = 1, vt = 0;  // rows top to bottom: the picture's bottom is v = 1
        if (tex && r.width > 0 && r.height > 0) {
            u0 = r.x / float(tex->width);
            u1 = (r.x + r.width) / float(tex->width);
            vb = 1 - r.y / float(tex->height);
            vt = 1 - (r.y + r.height) / float(tex->height);
        }
        Vec2 t[4] = {{u0, vb}, {u0, vt}, {u1, vt}, {u1, vb}};
        quadOf(p, t, color);
    }

    void beginUi(int width, int height) {
        screen = Vec2(float(width), float(height));
        gl.Disable(GL_DEPTH_TEST);
        gl.Enable(GL_BLEND);
        gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl.UseProgram(ui.id);
        gl.BindVertexArray(uiVao);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Uniform1i(u(ui, "uTex"), 0);
        gl.Uniform2f(u(ui, "uScreen"), screen.x, screen.y);
        batchTex = 0;
    }

    void drawUi() {
        forEachUiObject(engine, [&](SceneObject& o, Canvas&) {
            auto* rt = o.getComponent<RectTransform>();
            if (!rt) return;
            if (auto* img = o.getComponent<Image>(); img && img->isVisible()) {
                const SpritePtr& s = img->sprite;
                picture(rt->worldCorners(), s ? s->texture : nullptr, s ? s->rect : Rect{}, img->color);
                ++stats->uiElements;
            }
            if (auto* raw = o.getComponent<RawImage>(); raw && raw->isVisible()) {
                picture(rt->worldCorners(), raw->texture, Rect{}, raw->color);
                ++stats->uiElements;
            }
            if (auto* t = o.getComponent<Text>(); t && t->isVisible() && !t->text.empty()) {
                auto c = rt->worldCorners();
                float w = glm::length(Vec2(c[3] - c[0])), h = glm::length(Vec2(c[1] - c[0]));
                Rect local = rt->rect();
                float scale = local.width > 0 ? w / local.width : 1;
                text(t->text, std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), w, h,
                     int(std::lround(float(t->fontSize) * scale)), int(t->alignment), t->color);
                ++stats->uiElements;
            }
        });
        flush();
    }

    // At most one frame queued behind the one just drawn. A window's swap normally holds the
    // game back to the display, but an offscreen window's swap presents nothing and holds
    // nothing back: a software rasteriser then queues frame after frame of draw state (well
    // over a megabyte a frame in the level) faster than it works them off. Waiting for the
    // previous frame's fence bounds that queue and costs nothing where the swap waits anyway.
    void throttle() {
        GLsync previous = inFlight;
        inFlight = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        gl.Flush();
        if (!previous) return;
        // A stuck driver must not hang the game: give up the wait after a second.
        gl.ClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(1'000'000'000));
        gl.DeleteSync(previous);
    }

    void drawOverlays(const std::vector<OverlayDraw>& list) {
        for (const OverlayDraw& d : list) {
            if (d.kind == OverlayDraw::Kind::Fill) rect(d.x, d.y, d.w, d.h, d.color);
            else text(d.text, d.x, d.y, d.w, d.h, d.size, d.alignment, d.color);
        }
        flush();
    }
};

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
Renderer::~Renderer() = default;

bool Renderer::init(Loader loader, bool es, std::string* error) {
    impl_->stats = &stats_;
    ensurePoseInterpolation(impl_->engine);
    return impl_->init(loader, es, error);
}

bool Renderer::ready() const { return impl_->ok; }
bool Renderer::isEs() const { return impl_->gl.es; }

std::string Renderer::glVersion() const {
    if (!impl_->ok) return {};
    const GLubyte* v = impl_->gl.GetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "";
}

void Renderer::drawFrame(int width, int height, const std::vector<OverlayDraw>* overlays) {
    if (!impl_->ok || width <= 0 || height <= 0) return;
    stats_ = {};
    ++impl_->frame;
    impl_->gl.Viewport(0, 0, width, height);
    impl_->drawScene(width, height);
    impl_->drawPost(width, height);
    impl_->beginUi(width, height);
    impl_->drawUi();
    if (overlays) impl_->drawOverlays(*overlays);
    impl_->gl.BindVertexArray(0);
    impl_->uiTextures.dropUnused();
    impl_->throttle();
}

void Renderer::finish() {
    if (impl_->ok) impl_->gl.Finish();
}

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) {
    std::vector<std::uint8_t> px(size_t(width) * size_t(height) * 4);
    if (!impl_->ok || px.empty()) return px;
    impl_->gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    impl_->gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's first row is the bottom one.
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(px.begin() + std::ptrdiff_t(size_t(y) * row), px.begin() + std::ptrdiff_t(size_t(y + 1) * row),
                         px.begin() + std::ptrdiff_t(size_t(height - 1 - y) * row));
    return px;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    std::string bytes;
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    // A tool's picture, not an asset: one fixed filter ("up" suits rendered frames) instead of
    // trying all five on every row, and the fast deflate above.
    stbi_write_force_png_filter = 2;
    if (!stbi_write_png_to_func(sink, &bytes, width, height, 4, rgba.data(), width * 4)) return false;
    return writeFileAtomically(path, bytes);
}

}  // namespace engine::gl
