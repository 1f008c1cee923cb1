#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <array>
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
#include "engine/render/gl/ProgramBinaries.h"
#include "engine/render/gl/PngRows.h"
#include "engine/render/gl/SceneTextures.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/TextureUpload.h"
#include "engine/render/gl/UiTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"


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
    bool failed = false;  // its link failed once; not tried again
    std::unordered_map<std::string, GLint> uniforms;
    unsigned stamp = 0;      // the frame its frame-wide uniforms were last set for
    std::vector<int> sent;   // the lights its uniforms hold now ({-1}: not known this frame)
};

// What a scene program is built for (the lines of the shader it keeps).
enum SceneFeature : unsigned {
    kCutout = 1u << 0,
    kLit = 1u << 1,
    kGlint = 1u << 2,
    kFlat = 1u << 3,
    kFog = 1u << 4,
    kPost = 1u << 5,
    kBrightness = 1u << 6,
    kDirectional = 1u << 7,
    kSpot = 1u << 8,
    kSceneVariants = 1u << 9,
};
constexpr std::pair<unsigned, const char*> kSceneFeatures[] = {
    {kCutout, "CUTOUT"}, {kLit, "LIT"}, {kGlint, "GLINT"}, {kFlat, "FLAT"}, {kFog, "FOG"}, {kPost, "POST"},
    {kBrightness, "BRIGHTNESS"}, {kDirectional, "DIRECTIONAL"}, {kSpot, "SPOT"}};
const std::initializer_list<const char*> kSceneAttributes = {"aPos", "aNormal", "aUV", "aAxisU", "aAxisV", "aColor"};

// One draw of the scene: a merged static batch, one primitive of a moving model, or a
// primitive shape.
struct DrawItem {
    enum Kind : std::uint8_t { Static, Model, Mesh } kind = Static;
    unsigned features = 0;
    float order = 0;  // nearest first
    int index = 0;    // the batch, or the model's range
    GpuModel* model = nullptr;
    const Span* span = nullptr;
    Mat4 world{1};
    Vec3 scale{1};
    Vec3 lo{0}, hi{0};            // world bounds
    Vec3 lightLo{0}, lightHi{0};  // the box its lights are chosen by (primitives)
    GLuint tex = 0;
    Vec4 color{1};
    Vec2 tiling{1};
    float invTile = 0, cutoff = 0, glint = 0;
    bool cull = true;
};

}  // namespace

struct Renderer::Impl {
    Engine& engine;
    Api gl;
    bool ok = false;
    std::array<Program, kSceneVariants> scenePrograms;
    Program ui, backgroundProgram;
    unsigned frameStamp = 0;
    Vec3 background{0};  // the clear colour of the frame being drawn
    GLuint meshVao = 0, meshVbo = 0, uiVao = 0, uiVbo = 0, postVao = 0, postVbo = 0;
    Span box, quad, plane, enemyPicture;
    GLuint white = 0;
    FontTexture font{gl};
    // Built programs kept in the game's data folder (none without one, as in tests).
    ProgramBinaries binaries{gl, engine.config().dataDir.empty() ? std::string() : joinPath(engine.config().dataDir, "glprograms")};
    SceneTextures sceneTextures{engine, gl};
    UiTextures uiTextures{engine, gl};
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
    struct L { Vec4 pos, dir, color, cone; float rank; float sinOuter; };
    std::vector<L> lights;
    std::vector<int> chosen;
    std::vector<DrawItem> items;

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
        for (Program& p : scenePrograms)
            if (p.id) gl.DeleteProgram(p.id);
        gl.DeleteProgram(ui.id);
        gl.DeleteProgram(backgroundProgram.id);
    }

    // `prelude` comes between the version line and the body.
    std::string source(const char* body, const std::string& prelude) const {
        std::string header = gl.es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
        return header + prelude + body;
    }

    GLuint compile(GLenum kind, const std::string& src, std::string* error) {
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
              std::initializer_list<const char*> uniforms, std::string* error, const std::string& defines = {},
              bool effects = false) {
        const std::string vertex = source(vs, defines), fragment = source(fs, effects ? defines + shaders::kPostEffects : defines);
        std::string key;
        if (binaries.enabled()) {
            std::string bindings;
            for (const char* a : attributes) bindings += std::string(a) + ",";
            key = binaries.keyOf(vertex, fragment, bindings);
            if (GLuint kept = binaries.load(key)) {
                prog.id = kept;
                for (const char* u : uniforms) prog.uniforms[u] = gl.GetUniformLocation(prog.id, u);
                return true;
            }
        }
        GLuint v = compile(GL_VERTEX_SHADER, vertex, error);
        GLuint f = v ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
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
        if (!key.empty()) binaries.keep(prog.id, key);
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
        // The interface's program and the background's are built now, so that a driver that
        // refuses them stops the renderer here with its reason. The scene's programs are built
        // when a frame first draws their kind of surface (a refused one is logged and its
        // surfaces left out): the start-up scene draws none, and building the most common one
        // here cost the first picture 10 to 25 ms whenever the driver's shader cache was cold.
        if (!link(ui, shaders::kUiVertex, shaders::kUiFragment, {"aPos", "aUV", "aColor"}, {}, error) ||
            !link(backgroundProgram, shaders::kBackgroundVertex, shaders::kBackgroundFragment, {"aPos"}, {}, error, {}, true))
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
        // One texel reads the same under any filter; the nearest is the rasteriser's cheapest.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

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
        releaseGeometry(statics);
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

    // Whether a light can add anything to a box: within its range and, for a spot, within its
    // cone (taken round the box's bounding sphere). Where this says no, the shader would add
    // exactly nothing for it.
    static bool reaches(const L& l, Vec3 lo, Vec3 hi) {
        if (l.pos.w > 1.5f) return true;
        const Vec3 p(l.pos);
        if (glm::length(glm::clamp(p, lo, hi) - p) > l.dir.w) return false;
        if (l.pos.w > 0.5f) return true;
        const Vec3 v = (lo + hi) * 0.5f - p;
        const float radius = glm::length(hi - lo) * 0.5f;
        const float along = glm::dot(v, Vec3(l.dir));
        if (along < -radius) return false;
        const float across = std::sqrt(std::max(glm::dot(v, v) - along * along, 0.0f));
        return l.cone.x * across - along * l.sinOuter <= radius;
    }
    // The same for a merged batch: its box, then the boxes of the renderers in it, so that a
    // lamp reaching one wall of a room's batch is not paid for by all the room's furniture.
    static bool mayLight(const L& l, Vec3 lo, Vec3 hi, const StaticBox* pieces, size_t count) {
        if (!reaches(l, lo, hi)) return false;
        if (count == 0 || l.pos.w > 1.5f) return true;
        for (size_t i = 0; i < count; ++i)
            if (reaches(l, pieces[i].lo, pieces[i].hi)) return true;
        return false;
    }

    // The frame's tint, vignette and grain: the strongest of the active volumes.
    struct Effects {
        float vignette = 0, grain = 0;
        Vec3 tint{1};
        bool any() const { return vignette > 0 || grain > 0 || tint != Vec3(1); }
    };
    Effects effectsOfFrame() {
        Effects fx;
        engine.forEachComponent<PostProcessVolume>([&](PostProcessVolume& v) {
            if (!v.isActiveAndEnabled()) return;
            fx.vignette = std::max(fx.vignette, std::clamp(v.vignette, 0.0f, 1.0f));
            fx.grain = std::max(fx.grain, std::clamp(v.grain, 0.0f, 1.0f));
            fx.tint *= glm::clamp(v.tint, Vec3(0), Vec3(1));
        });
        return fx;
    }

    void setEffects(Program& p, const Effects& fx, int width, int height) {
        // The shader multiplies where it would divide: by these reciprocals, and by the tint
        // rounded to whole 255ths as the 8-bit blend rounded it, over 255.
        gl.Uniform3f(u(p, "uPixel"), 1.0f / float(width), 1.0f / float(height), float(width) / float(height));
        gl.Uniform1f(u(p, "uSeed"), float(frame % 97));
        gl.Uniform1f(u(p, "uVignette"), fx.vignette);
        gl.Uniform1f(u(p, "uGrain"), fx.grain);
        const Vec3 tint255 = glm::floor(fx.tint * 255.0f + 0.5f) / 255.0f;
        gl.Uniform3f(u(p, "uTint255"), tint255.x, tint255.y, tint255.z);
    }

    // The scene program for one kind of surface, linked the first time a frame needs it.
    Program* sceneProgram(unsigned features) {
        Program& p = scenePrograms[features];
        if (p.id || p.failed) return p.id ? &p : nullptr;
        std::string defines, why;
        for (const auto& [bit, name] : kSceneFeatures)
            if (features & bit) defines += std::string("#define ") + name + "\n";
        if (!link(p, shaders::kSceneVertex, shaders::kSceneFragment, kSceneAttributes, {}, &why, defines, true)) {
            p.failed = true;
            engine.log().error("renderer: a scene shader did not build; its surfaces are not drawn: " + why);
            return nullptr;
        }
        return &p;
    }

    void drawScene(int width, int height, const Effects& fx) {
        RenderSettings defaults;
        RenderSettings* settings = RenderSettings::current(engine);
        const RenderSettings& s = settings ? *settings : defaults;
        gl.ClearColor(s.clearColor.x, s.clearColor.y, s.clearColor.z, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        background = s.clearColor;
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
            const float range = std::max(l->range, 0.01f);
            float rank = l->kind == LightType::Directional ? -1 : glm::length(p - camPos) - l->range;
            // The shader multiplies by the reciprocals the CPU works once here.
            lights.push_back({Vec4(p, float(int(l->kind))), Vec4(d, range), Vec4(l->color * l->intensity, 1),
                              Vec4(cosOuter, cosInner, 1.0f / (range * range), 1.0f / (cosInner - cosOuter)), rank,
                              std::sin(glm::radians(outer))});
        });
        // Whatever a light reaches from beyond the fog's end is fog-coloured anyway.
        if (fogOn)
            lights.erase(std::remove_if(lights.begin(), lights.end(), [&](const L& l) { return l.rank > fogEnd; }), lights.end());
        std::stable_sort(lights.begin(), lights.end(), [](const L& a, const L& b) { return a.rank < b.rank; });
        stats->lights = int(std::min(lights.size(), size_t(kMaxLights)));

        if (!staticsBuilt || staticSignature(engine) != staticsSignature) {
            staticsSignature = staticSignature(engine);
            rebuildStatics();
        }

        // What this frame draws, gathered first so that it can go nearest first: a software
        // rasteriser shades only the pixels that pass the depth test, so a near wall drawn
        // early saves shading everything behind it.
        const Frustum frustum(viewProj);
        items.clear();
        auto nearness = [&](Vec3 lo, Vec3 hi) {
            return glm::length(glm::clamp(camPos, lo, hi) - camPos) * 1024.0f + glm::length((lo + hi) * 0.5f - camPos);
        };
        const unsigned lit = fullBright ? 0u : kLit | (fogOn ? kFog : 0u);
        const float gamma = 1.0f / std::clamp(s.brightness, 0.25f, 4.0f);
        const unsigned post = (fx.any() ? kPost : 0u) | (gamma != 1.0f ? kBrightness : 0u);
        for (size_t i = 0; i < statics.batches.size(); ++i) {
            const StaticBatch& b = statics.batches[i];
            if (b.indexCount == 0 || !frustum.mayShow(b.boundsMin, b.boundsMax)) continue;
            DrawItem d;
            d.kind = DrawItem::Static;
            d.index = int(i);
            d.lo = b.boundsMin;
            d.hi = b.boundsMax;
            d.tex = staticTextures[i];
            d.cutoff = b.cutoff;
            d.glint = b.emissive ? 0 : b.glint;
            d.cull = !b.doubleSided;
            d.features = post | (b.cutoff > 0 ? kCutout : 0u) |
                         (b.emissive ? 0u : lit | (lit && d.glint > 0 ? kGlint : 0u));
            // By its nearest member: a room's furniture goes before the walls and floor around
            // it, which then lose the pixels the furniture hides.
            float nearest = 1e30f;
            for (std::uint32_t k = 0; k < b.pieceCount; ++k) {
                const StaticBox& piece = statics.pieces[b.firstPiece + k];
                nearest = std::min(nearest, glm::length(glm::clamp(camPos, piece.lo, piece.hi) - camPos));
            }
            d.order = b.pieceCount ? nearest * 1024.0f + glm::length((d.lo + d.hi) * 0.5f - camPos) : nearness(d.lo, d.hi);
            items.push_back(d);
        }
        // Models that move: each primitive under its object's and its part's transforms.
        engine.forEachComponent<ModelRenderer>([&](ModelRenderer& r) {
            if (r.isStatic || !r.isActiveAndEnabled() || r.model.empty()) return;
            GpuModel* g = gpuModel(r.model);
            if (!g) return;
            const Transform& t = r.object().transform();
            const Mat4 world = glm::translate(Mat4(1), offsetOf(r.object())) * t.worldMatrix();
            Vec3 lo, hi;
            transformBounds(world, g->model->boundsMin, g->model->boundsMax, lo, hi);
            if (!frustum.mayShow(lo, hi)) return;
            const float order = nearness(lo, hi);
            const Vec3 scale = t.lossyScale();
            for (size_t k = 0; k < g->ranges.size(); ++k) {
                const GpuModel::Range& range = g->ranges[k];
                ModelMaterial mat;
                if (range.material >= 0) mat = g->model->materials[size_t(range.material)];
                const bool glows = mat.emissive != Vec3(0);
                DrawItem d;
                d.kind = DrawItem::Model;
                d.model = g;
                d.index = int(k);
                d.world = world * g->model->parts[size_t(range.part)].transform;
                d.scale = scale;
                d.lo = lo;
                d.hi = hi;
                d.tex = mat.texture >= 0 ? g->textures[size_t(mat.texture)] : 0;
                d.color = glows ? Vec4(mat.emissive, 1) : mat.baseColor * r.color;
                d.cutoff = mat.alphaCutoff;
                d.glint = glows ? 0 : mat.metallic;
                d.cull = !mat.doubleSided;
                d.features = post | (d.cutoff > 0 ? kCutout : 0u) |
                             (glows ? 0u : lit | (lit && d.glint > 0 ? kGlint : 0u));
                d.order = order;
                items.push_back(d);
            }
            ++stats->meshes;
        });
        // The primitives that move or were not marked static, one draw each.
        engine.forEachComponent<MeshRenderer>([&](MeshRenderer& m) {
            if (m.isStatic && m.mesh != MeshShape::Billboard) return;
            if (!m.isActiveAndEnabled()) return;
            const Transform& t = m.object().transform();
            DrawItem d;
            d.kind = DrawItem::Mesh;
            d.world = glm::translate(Mat4(1), offsetOf(m.object())) * t.worldMatrix();
            transformBounds(d.world, Vec3(-0.5f), Vec3(0.5f), d.lo, d.hi);
            if (!frustum.mayShow(d.lo, d.hi)) return;
            const Material& mat = m.material;
            const bool billboard = m.mesh == MeshShape::Billboard;
            d.scale = t.lossyScale();
            d.tex = sceneTextures.forPath(mat.texture);
            d.color = mat.color;
            d.tiling = mat.tiling;
            d.invTile = mat.tileSize > 0 ? 1.0f / mat.tileSize : 0.0f;
            d.cutoff = billboard || mat.alphaCutoff > 0 ? std::clamp(mat.alphaCutoff, 0.0f, 1.0f) : 0.0f;
            d.span = m.mesh == MeshShape::Box         ? &box
                     : m.mesh == MeshShape::Plane     ? &plane
                     : m.mesh == MeshShape::Billboard ? &enemyPicture
                                                      : &quad;
            d.cull = m.mesh == MeshShape::Box;
            // The lights of a primitive are chosen by its box, as wide as its transform.
            const Vec3 half = (glm::abs(Vec3(d.world[0])) + glm::abs(Vec3(d.world[1])) + glm::abs(Vec3(d.world[2]))) * 0.5f;
            d.lightLo = Vec3(d.world[3]) - half;
            d.lightHi = Vec3(d.world[3]) + half;
            d.features = post | (d.cutoff > 0 ? kCutout : 0u) |
                         (mat.emissive ? 0u : lit | (billboard ? kFlat : 0u));
            d.order = nearness(d.lo, d.hi);
            items.push_back(d);
            ++stats->meshes;
        });
        // Cut-out surfaces last: they are shaded before their depth is known, so they gain
        // from everything opaque already standing in front of them.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            const bool ca = (a.features & kCutout) != 0, cb = (b.features & kCutout) != 0;
            return ca != cb ? cb : a.order < b.order;
        });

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
        gl.ActiveTexture(GL_TEXTURE0);
        // The merged statics and the primitives carry no colour of their own per vertex.
        gl.VertexAttrib4f(5, 1, 1, 1, 1);

        const Vec3 ambient = fullBright ? Vec3(1) : s.ambientColor;
        ++frameStamp;
        Program* current = nullptr;
        auto useProgram = [&](unsigned features) {
            Program* p = sceneProgram(features);
            if (!p) return false;
            if (p == current) return true;
            current = p;
            gl.UseProgram(p->id);
            if (p->stamp == frameStamp) return true;
            p->stamp = frameStamp;
            gl.UniformMatrix4fv(u(*p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            gl.Uniform3f(u(*p, "uAmbient"), ambient.x, ambient.y, ambient.z);
            gl.Uniform3f(u(*p, "uCamPos"), camPos.x, camPos.y, camPos.z);
            gl.Uniform3f(u(*p, "uFogColor"), s.fogColor.x, s.fogColor.y, s.fogColor.z);
            gl.Uniform2f(u(*p, "uFog"), s.fogStart, 1.0f / (fogEnd - s.fogStart));
            gl.Uniform1i(u(*p, "uTex"), 0);
            gl.Uniform1f(u(*p, "uGamma"), gamma);
            if (features & kPost) setEffects(*p, fx, width, height);
            p->sent.assign(1, -1);
            return true;
        };
        // Each surface is lit only by the (nearest kMaxLights) lights that can reach it: every
        // light costs every pixel of a software-rasterised frame.
        auto chooseLights = [&](Vec3 lo, Vec3 hi, const StaticBox* pieces, size_t pieceCount) {
            chosen.clear();
            for (size_t i = 0; i < lights.size() && chosen.size() < size_t(kMaxLights); ++i)
                if (mayLight(lights[i], lo, hi, pieces, pieceCount)) chosen.push_back(int(i));
        };
        // The kinds of light among those chosen: the lines of the program that draws with them.
        auto kindsChosen = [&] {
            unsigned kinds = 0;
            for (int k : chosen) {
                const float kind = lights[size_t(k)].pos.w;
                if (kind == float(int(LightType::Spot))) kinds |= kSpot;
                if (kind == float(int(LightType::Directional))) kinds |= kDirectional;
            }
            return kinds;
        };
        auto sendLights = [&](Program& p) {
            if (chosen == p.sent) return;
            p.sent = chosen;
            // Spots, point lamps, directional lights, each kind nearest first, in the shader's
            // order. There is always a point lamp: a black one for a surface no point lamp
            // reaches (it adds exactly nothing), so one slot more than a draw has lights.
            Vec4 lp[kMaxLights + 1], ld[kMaxLights + 1], lc[kMaxLights + 1], lk[kMaxLights + 1];
            GLsizei n = 0;
            auto put = [&](const L& l) {
                lp[n] = l.pos, ld[n] = l.dir, lc[n] = l.color, lk[n] = l.cone;
                ++n;
            };
            auto putEvery = [&](LightType kind) {
                for (int k : chosen)
                    if (lights[size_t(k)].pos.w == float(int(kind))) put(lights[size_t(k)]);
            };
            putEvery(LightType::Spot);
            const GLsizei spots = n;
            putEvery(LightType::Point);
            if (n == spots) put(L{Vec4(0, 0, 0, float(int(LightType::Point))), Vec4(0), Vec4(0), Vec4(0), 0, 0});
            const GLsizei lamps = n;
            putEvery(LightType::Directional);
            gl.Uniform1i(u(p, "uSpotCount"), int(spots));
            gl.Uniform1i(u(p, "uLampCount"), int(lamps));
            gl.Uniform1i(u(p, "uLightCount"), int(n));
            gl.Uniform4fv(u(p, "uLightPos"), n, glm::value_ptr(lp[0]));
            gl.Uniform4fv(u(p, "uLightDir"), n, glm::value_ptr(ld[0]));
            gl.Uniform4fv(u(p, "uLightColor"), n, glm::value_ptr(lc[0]));
            gl.Uniform4fv(u(p, "uLightCone"), n, glm::value_ptr(lk[0]));
        };

        const Mat4 identity(1);
        GLuint vao = 0;
        auto bindVao = [&](GLuint v) {
            if (v != vao) gl.BindVertexArray(v);
            vao = v;
        };
        for (const DrawItem& d : items) {
            unsigned features = d.features;
            if (features & kLit) {
                if (d.kind == DrawItem::Static) {
                    const StaticBatch& b = statics.batches[size_t(d.index)];
                    chooseLights(d.lo, d.hi, statics.pieces.data() + b.firstPiece, b.pieceCount);
                } else if (d.kind == DrawItem::Mesh) {
                    chooseLights(d.lightLo, d.lightHi, nullptr, 0);
                } else {
                    chooseLights(d.lo, d.hi, nullptr, 0);
                }
                features |= kindsChosen();
            }
            if (!useProgram(features)) continue;
            Program& p = *current;
            if (features & kLit) sendLights(p);
            gl.BindTexture(GL_TEXTURE_2D, d.tex ? d.tex : white);
            gl.Uniform1f(u(p, "uCutoff"), d.cutoff);
            gl.Uniform1f(u(p, "uGlint"), d.glint);
            cullBackFaces(d.cull);
            if (d.kind == DrawItem::Static) {
                const StaticBatch& b = statics.batches[size_t(d.index)];
                bindVao(staticVao);
                gl.UniformMatrix4fv(u(p, "uModel"), 1, GL_FALSE, glm::value_ptr(identity));
                gl.Uniform3f(u(p, "uScale"), 1, 1, 1);
                gl.Uniform2f(u(p, "uTiling"), 1, 1);
                gl.Uniform1f(u(p, "uInvTile"), 0);
                gl.Uniform4f(u(p, "uColor"), 1, 1, 1, 1);
                gl.DrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(size_t(b.firstIndex) * sizeof(std::uint32_t)));
                stats->triangles += int(b.indexCount / 3);
                stats->meshes += b.members;
            } else if (d.kind == DrawItem::Model) {
                const GpuModel::Range& range = d.model->ranges[size_t(d.index)];
                bindVao(d.model->vao);
                gl.UniformMatrix4fv(u(p, "uModel"), 1, GL_FALSE, glm::value_ptr(d.world));
                gl.Uniform3f(u(p, "uScale"), d.scale.x, d.scale.y, d.scale.z);
                gl.Uniform2f(u(p, "uTiling"), 1, 1);
                gl.Uniform1f(u(p, "uInvTile"), 0);
                gl.Uniform4f(u(p, "uColor"), d.color.r, d.color.g, d.color.b, d.color.a);
                gl.DrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(range.first) * 4));
                stats->triangles += int(range.count / 3);
            } else {
                bindVao(meshVao);
                gl.UniformMatrix4fv(u(p, "uModel"), 1, GL_FALSE, glm::value_ptr(d.world));
                gl.Uniform3f(u(p, "uScale"), d.scale.x, d.scale.y, d.scale.z);
                gl.Uniform2f(u(p, "uTiling"), d.tiling.x, d.tiling.y);
                gl.Uniform1f(u(p, "uInvTile"), d.invTile);
                gl.Uniform4f(u(p, "uColor"), d.color.r, d.color.g, d.color.b, d.color.a);
                gl.DrawArrays(GL_TRIANGLES, d.span->first, d.span->count);
                stats->triangles += int(d.span->count / 3);
            }
            ++stats->drawCalls;
        }
        gl.Disable(GL_CULL_FACE);
        gl.BindVertexArray(0);
    }

    // The frame's effects where the scene drew nothing; where it drew, its programs applied
    // them already.
    void drawBackground(int width, int height, const Effects& fx) {
        if (!fx.any()) return;
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_FALSE);
        gl.Disable(GL_BLEND);
        gl.UseProgram(backgroundProgram.id);
        gl.BindVertexArray(postVao);
        setEffects(backgroundProgram, fx, width, height);
        gl.Uniform3f(u(backgroundProgram, "uBackground"), background.x, background.y, background.z);
        gl.DrawArrays(GL_TRIANGLES, 0, 6);
        gl.BindVertexArray(0);
        gl.DepthMask(GL_TRUE);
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

    // The interface of a frame is gathered before any of it is drawn, so that the glyphs of
    // all its texts go into the font texture at once, before the first draw. Changing that
    // texture while a queued draw samples it makes the software rasteriser finish everything
    // queued first: the first frame, all of whose texts are new, waited so once per text.
    struct UiItem {
        enum Kind : std::uint8_t { Picture, Fill, Text } kind = Picture;
        std::array<Vec3, 4> corners{};  // a picture's
        TexturePtr texture;
        Rect rect{};
        float x = 0, y = 0, w = 0, h = 0;  // a fill's or a text's box
        const std::string* text = nullptr;
        int px = 0, alignment = 0;
        Color color{};
        std::vector<TextQuad> quads;  // laid out with the atlas of `generation`
        std::uint64_t generation = 0;
    };
    std::vector<UiItem> uiItems;

    void addText(const std::string& s, float x, float y, float w, float h, int px, int alignment, Color c) {
        if (!font.ready() || s.empty() || px <= 0) return;
        UiItem& i = uiItems.emplace_back();
        i.kind = UiItem::Text;
        i.text = &s;
        i.x = x, i.y = y, i.w = w, i.h = h;
        i.px = px;
        i.alignment = alignment;
        i.color = c;
    }

    void prepareTexts() {
        for (UiItem& i : uiItems)
            if (i.kind == UiItem::Text) {
                i.quads = font.layout(*i.text, i.px, i.w, i.h, i.alignment);
                i.generation = font.generation();
            }
        if (font.stale()) font.upload();
    }

    void text(UiItem& t) {
        // A text laid out before the atlas filled up and was cleared (later in the same frame)
        // is laid out again, and its glyphs put in before it is drawn.
        if (t.generation != font.generation()) t.quads = font.layout(*t.text, t.px, t.w, t.h, t.alignment);
        if (font.stale()) {
            flush();
            font.upload();
        }
        use(font.texture(), true);
        for (const TextQuad& q : t.quads) {
            Vec2 p[4] = {{t.x + q.x0, t.y + q.y0}, {t.x + q.x0, t.y + q.y1}, {t.x + q.x1, t.y + q.y1}, {t.x + q.x1, t.y + q.y0}};
            Vec2 uv[4] = {{q.u0, q.v0}, {q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}};
            quadOf(p, uv, t.color);
        }
        stats->textQuads += int(t.quads.size());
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

    void addPicture(const std::array<Vec3, 4>& c, const TexturePtr& tex, Rect r, Color color) {
        UiItem& i = uiItems.emplace_back();
        i.kind = UiItem::Picture;
        i.corners = c;
        i.texture = tex;
        i.rect = r;
        i.color = color;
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

    void gatherUi() {
        forEachUiObject(engine, [&](SceneObject& o, Canvas&) {
            auto* rt = o.getComponent<RectTransform>();
            if (!rt) return;
            if (auto* img = o.getComponent<Image>(); img && img->isVisible()) {
                const SpritePtr& s = img->sprite;
                addPicture(rt->worldCorners(), s ? s->texture : nullptr, s ? s->rect : Rect{}, img->color);
                ++stats->uiElements;
            }
            if (auto* raw = o.getComponent<RawImage>(); raw && raw->isVisible()) {
                addPicture(rt->worldCorners(), raw->texture, Rect{}, raw->color);
                ++stats->uiElements;
            }
            if (auto* t = o.getComponent<Text>(); t && t->isVisible() && !t->text.empty()) {
                auto c = rt->worldCorners();
                float w = glm::length(Vec2(c[3] - c[0])), h = glm::length(Vec2(c[1] - c[0]));
                Rect local = rt->rect();
                float scale = local.width > 0 ? w / local.width : 1;
                addText(t->text, std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), w, h,
                        int(std::lround(float(t->fontSize) * scale)), int(t->alignment), t->color);
                ++stats->uiElements;
            }
        });
    }

    void gatherOverlays(const std::vector<OverlayDraw>& list) {
        for (const OverlayDraw& d : list) {
            if (d.kind == OverlayDraw::Kind::Fill) {
                UiItem& i = uiItems.emplace_back();
                i.kind = UiItem::Fill;
                i.x = d.x, i.y = d.y, i.w = d.w, i.h = d.h;
                i.color = d.color;
            } else {
                addText(d.text, d.x, d.y, d.w, d.h, d.size, d.alignment, d.color);
            }
        }
    }

    // The gathered interface in its order, then nothing is held for the next frame (the
    // pictures' references decide which of their textures stay).
    void drawUi() {
        for (UiItem& i : uiItems) {
            if (i.kind == UiItem::Picture) picture(i.corners, i.texture, i.rect, i.color);
            else if (i.kind == UiItem::Fill) rect(i.x, i.y, i.w, i.h, i.color);
            else text(i);
        }
        flush();
        uiItems.clear();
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
    const Impl::Effects fx = impl_->effectsOfFrame();
    impl_->drawScene(width, height, fx);
    impl_->drawBackground(width, height, fx);
    impl_->gatherUi();
    if (overlays) impl_->gatherOverlays(*overlays);
    impl_->prepareTexts();
    impl_->beginUi(width, height);
    impl_->drawUi();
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

bool Renderer::writeScreenshot(const std::string& path, int width, int height, int bandRows) {
    if (!impl_->ok || width <= 0 || height <= 0 || bandRows <= 0) return false;
    // A band of rows at a time: the frame is never held whole on top of the driver's copy.
    const size_t row = size_t(width) * 4;
    std::vector<std::uint8_t> band(row * size_t(std::min(bandRows, height)));
    PngRows png(width, height);
    impl_->gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // GL's first row is the bottom one.
        impl_->gl.ReadPixels(0, height - top - rows, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
        for (int k = rows - 1; k >= 0; --k)
            if (!png.add(band.data() + size_t(k) * row)) return false;
    }
    auto bytes = png.finish();
    return bytes && writeFileAtomically(path, *bytes);
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return false;
    PngRows png(width, height);
    for (int y = 0; y < height; ++y)
        if (!png.add(rgba.data() + size_t(y) * size_t(width) * 4)) return false;
    auto bytes = png.finish();
    return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace engine::gl
