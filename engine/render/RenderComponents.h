#pragma once
// What a scene says about how it looks: meshes with their materials, lights, the scene-wide
// lighting and fog, and the switches for full-bright lighting and post effects. Data only:
// nothing here touches a graphics context, so headless runs load and keep these as they are.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// The primitive a MeshRenderer draws, all centred on the object and sized by its scale:
//   box       a unit cube (-0.5..0.5 on each axis)
//   quad      a unit square in the object's x–y plane, facing its -z (toward a viewer in front)
//   plane     a unit square in the object's x–z plane, facing +y (floors, ceilings)
//   billboard an alpha-tested picture in the object's x–z plane, facing +y, its top toward -z,
//             never lit by the flashlight's falloff alone: the enemy's billboard rotation
//             (pitch 90°, then the yaw toward the camera) stands it upright facing the viewer
// Scene files name them by word: "mesh": "box".
enum class MeshShape : int { Box = 0, Quad = 1, Plane = 2, Billboard = 3 };

enum class LightType : int { Spot = 0, Point = 1, Directional = 2 };

template <>
struct FieldCodec<MeshShape> {
    static void read(MeshShape& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const MeshShape& v);
    static bool parse(MeshShape& v, std::string_view t);
};
template <>
struct FieldCodec<LightType> {
    static void read(LightType& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const LightType& v);
    static bool parse(LightType& v, std::string_view t);
};

const char* meshShapeName(MeshShape s);
const char* lightTypeName(LightType t);

// How a surface looks. The texture is a resource path under content/assets
// ("textures/wall.png"); empty draws the plain colour. A path that does not load is logged
// once by the renderer and the surface is drawn in its colour.
struct Material {
    std::string texture;
    Vec4 color{1, 1, 1, 1};     // multiplies the texture; alpha below alphaCutoff is cut
    Vec2 tiling{1, 1};          // texture repeats across each face
    float tileSize = 0;         // metres per repeat; > 0 makes repeats follow the face's world size
    bool emissive = false;      // drawn at its own colour, unlit and unfogged (signs, the exit light)
    float alphaCutoff = 0.5f;   // 0..1; fragments below it are discarded (pictures with holes)

    static void describe(TypeInfo<Material>& t);
};

class MeshRenderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    Material material;
    // Promises that the object never moves, turns or scales while it is active: the renderer
    // then draws it from the scene's merged geometry, one draw for many objects.
    bool isStatic = false;

    static void describe(TypeInfo<MeshRenderer>& t);
};

// A model file (glTF 2.0 binary, "models/chair.glb" under content/assets) drawn at its object,
// scaled by the object's scale, in its own materials. A file that does not load is logged once
// by the renderer and nothing is drawn; headless runs never read it.
class ModelRenderer : public Component {
public:
    std::string model;        // resource path
    Vec4 color{1, 1, 1, 1};   // multiplies every material's colour
    bool isStatic = false;    // as MeshRenderer::isStatic

    static void describe(TypeInfo<ModelRenderer>& t);
};

// A light at its object's position, shining along the object's forward axis (spot and
// directional).
class Light : public Component {
public:
    LightType kind = LightType::Spot;  // "spot", "point" or "directional" ("type" names the component)
    Vec3 color{1, 1, 1};
    float intensity = 1;        // multiplier on colour
    float range = 10;           // metres; light falls to zero here (spot, point)
    float spotAngle = 30;       // degrees, full cone; the light ends at its edge
    float innerSpotAngle = 20;  // degrees, full cone at full strength; soft between the two

    static void describe(TypeInfo<Light>& t);
};

// Makes the Light on its object waver and now and then drop out, like a failing bulb: the
// intensity follows a pattern of the game clock (never the engine's random numbers, whose
// sequence the game's own draws depend on), so a run is the same every time.
class LightFlicker : public Component {
public:
    float depth = 0.6f;      // 0..1, how far the light dips below its scene intensity
    float rate = 9;          // changes a second
    float seed = 0;          // shifts the pattern, so neighbouring lamps flicker apart

    void onFirstFrame() override;
    void onFrame() override;
    // The fraction of the scene intensity at game time t, in [1 - depth, 1].
    float factorAt(double t) const;
    static void describe(TypeInfo<LightFlicker>& t);

private:
    float base_ = -1;  // the Light's intensity from the scene
};

// Scene-wide lighting. The first enabled one on an active object applies; without one the
// renderer uses these defaults.
class RenderSettings : public Component {
public:
    Vec3 ambientColor{0.02f, 0.02f, 0.025f};  // the faint light everything receives
    Vec3 fogColor{0, 0, 0};
    float fogStart = 4;        // metres from the camera where fog begins
    float fogEnd = 18;         // metres where fog is complete
    bool fullBright = false;   // ambient at full: everything seen at its own colour
    Vec3 clearColor{0, 0, 0};  // what shows where nothing is drawn
    float brightness = 1;      // 0.25..4: lifts (> 1) or deepens (< 1) the shadows, as a gamma

    static void describe(TypeInfo<RenderSettings>& t);
    static RenderSettings* current(Engine& engine);
};

// Full-bright lighting while its object is active: the settings switch this object on and
// off, and ambient is full while it is.
class FullBright : public Component {
public:
    static void describe(TypeInfo<FullBright>& t);
};

// A post-processing volume: while its object is active and it is enabled, the frame gets a
// vignette and film grain of these strengths (the chase effects).
class PostProcessVolume : public Component {
public:
    float vignette = 0.6f;  // 0..1, darkening toward the corners
    float grain = 0.25f;    // 0..1, amplitude of the per-pixel noise
    Vec3 tint{1, 1, 1};     // multiplies the whole frame

    static void describe(TypeInfo<PostProcessVolume>& t);
};

}  // namespace engine
