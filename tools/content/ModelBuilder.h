#pragma once

// Builds a model from simple solids (boxes, cylinders, slabs turned about y) grouped under named
// nodes, and writes it as a glTF 2.0 binary file. Everything is computed with basic IEEE
// operations and our own sine, and the JSON is written with sorted keys, so the same code gives
// the same bytes on every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct P3 {
    double x = 0, y = 0, z = 0;
};
inline P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline P3 operator*(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

struct ModelMaterialSettings {
    std::string name;
    std::string texture;             // path relative to the models folder ("../textures/wood.png"); empty for none
    double r = 1, g = 1, b = 1;      // base colour, multiplies the texture
    double er = 0, eg = 0, eb = 0;   // emissive colour (lamp shades, moonlight)
    double metallic = 0;             // > 0: a glint where a light catches it (keys, handles)
    double metresPerRepeat = 0.5;    // texture repeats follow each face's size in metres
};

class ModelBuilder {
public:
    int material(const ModelMaterialSettings& settings);
    // A node under `parent` (-1: a root) at `offset` in its parent's space, turned `yawDegrees`
    // about its y axis. Shapes are added in a node's own space.
    int node(const std::string& name, int parent = -1, P3 offset = {}, double yawDegrees = 0);

    // An axis-aligned box of full `size` centred at `centre`.
    void box(int node, int material, P3 centre, P3 size);
    // A box turned `yawDegrees` about y, then `pitchDegrees` about its own x (leaning backs, boards).
    void turnedBox(int node, int material, P3 centre, P3 size, double yawDegrees, double pitchDegrees = 0);
    // An upright cylinder (y axis) from `base` up `height`, with `segments` sides and caps.
    void cylinder(int node, int material, P3 base, double radius, double height, int segments = 10);
    // A cylinder lying along x, centred at `centre` (rolled towels, key shafts, rails).
    void cylinderX(int node, int material, P3 centre, double radius, double length, int segments = 8);
    // A flat ring in the x–z plane at height y (a key's bow), `segments` pieces.
    void ring(int node, int material, P3 centre, double inner, double outer, double thickness, int segments = 12);

    // Axis-aligned bounds of every shape, in the model's space (node offsets and turns applied).
    P3 boundsMin() const { return lo_; }
    P3 boundsMax() const { return hi_; }
    std::size_t triangles() const;

    std::vector<std::uint8_t> glb() const;

private:
    struct Vertex {
        float p[3], n[3], uv[2];
    };
    struct Primitive {
        int node = 0, material = 0;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    struct Node {
        std::string name;
        int parent = -1;
        P3 offset;
        double yaw = 0;
    };
    Primitive& primitive(int node, int material);
    P3 toModel(int node, P3 p) const;
    // A quad with corners a, b, c, d counter-clockwise seen from the side `n` faces.
    void quad(Primitive& pr, int node, P3 a, P3 b, P3 c, P3 d, P3 n, double repeat);
    void triangleFan(Primitive& pr, int node, const std::vector<P3>& ring, P3 n, double repeat);

    std::vector<ModelMaterialSettings> materials_;
    std::vector<Node> nodes_;
    std::vector<Primitive> primitives_;
    P3 lo_{1e9, 1e9, 1e9}, hi_{-1e9, -1e9, -1e9};
};

} // namespace tools
