#pragma once
// Tiny glTF binary files made in the test: a JSON document and a binary chunk, with helpers to
// append typed data to the chunk and name it by a view and an accessor.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace modeltest {

struct Glb {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
    std::string bin;

    // A view over `bytes` appended to the chunk (aligned to 4), and an accessor over it.
    int accessor(const std::string& bytes, int componentType, const char* type, size_t count) {
        while (bin.size() % 4) bin.push_back('\0');
        const int view = int(doc["bufferViews"].size());
        doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes.size()}});
        bin += bytes;
        const int index = int(doc["accessors"].size());
        doc["accessors"].push_back({{"bufferView", view}, {"componentType", componentType}, {"type", type}, {"count", count}});
        return index;
    }
    template <class T>
    static std::string raw(const std::vector<T>& v) {
        std::string s(v.size() * sizeof(T), '\0');
        std::memcpy(s.data(), v.data(), s.size());
        return s;
    }
    int floats(const std::vector<float>& v, const char* type, size_t perElement) {
        return accessor(raw(v), 5126, type, v.size() / perElement);
    }
    int indices(const std::vector<std::uint16_t>& v) { return accessor(raw(v), 5123, "SCALAR", v.size()); }

    // One triangle in the x–y plane facing +z, with coordinates; returns the mesh index.
    int triangleMesh(int material = -1, bool withNormals = true) {
        nlohmann::json attributes = {{"POSITION", floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3)},
                                     {"TEXCOORD_0", floats({0, 0, 1, 0, 0, 1}, "VEC2", 2)}};
        if (withNormals) attributes["NORMAL"] = floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
        nlohmann::json prim = {{"attributes", attributes}, {"indices", indices({0, 1, 2})}};
        if (material >= 0) prim["material"] = material;
        const int index = int(doc["meshes"].size());
        doc["meshes"].push_back({{"name", "Tri"}, {"primitives", {prim}}});
        return index;
    }

    std::string bytes() const {
        nlohmann::json d = doc;
        std::string b = bin;
        while (b.size() % 4) b.push_back('\0');
        if (!b.empty() && !d.contains("buffers")) d["buffers"] = {{{"byteLength", b.size()}}};
        std::string json = d.dump();
        while (json.size() % 4) json.push_back(' ');
        std::string out;
        auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        const size_t total = 12 + 8 + json.size() + (b.empty() ? 0 : 8 + b.size());
        out += "glTF";
        u32(2);
        u32(std::uint32_t(total));
        u32(std::uint32_t(json.size()));
        u32(0x4E4F534A);
        out += json;
        if (!b.empty()) {
            u32(std::uint32_t(b.size()));
            u32(0x004E4942);
            out += b;
        }
        return out;
    }
};

}  // namespace modeltest
