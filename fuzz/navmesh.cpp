// Navigation-mesh files: whatever bytes stand in the cache folder under the level's name are
// either refused or proved whole, and a proved mesh answers queries without a
// sanitizer report. The first byte picks how the rest is used:
//   0  the whole file, as it stands
//   1  Detour tile data, sealed in a correct header (so the checks behind the checksum are met)
//   2  changes to the level's real file: pairs of (offset, byte) applied to it
//   3  the same changes to the real tile data, sealed again
//   4  the real file cut at the offset the next two bytes give
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "TempFolder.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

struct Level {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> eng;
    std::string fileName, good;  // the level's mesh file, as the bake writes it
    std::uint64_t key = 0;

    Level() {
        engine::registerCoreTypes(types);
        engine::registerPhysicsTypes(types);
        engine::registerNavTypes(types);
        eng = std::make_unique<engine::Engine>(types);
        box({0, -0.5f, 0}, {16, 1, 12});
        box({0, 1, 0}, {8, 2, 0.4f});
        box({-4, 1, 3}, {0.4f, 2, 4});
        auto file = engine::NavSystem(*eng).bakeFile();
        if (!file) std::abort();
        fileName = file->name;
        good = file->bytes;
        for (int i = 0; i < 8; ++i) key |= std::uint64_t(static_cast<unsigned char>(good[8 + size_t(i)])) << (8 * i);
    }
    void box(engine::Vec3 pos, engine::Vec3 size) {
        auto& o = eng->createObject("Box");
        o.transform().setPosition(pos);
        o.addComponent<engine::BoxCollider>().size = size;
    }
};

std::string patched(std::string base, const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i + 2 < n; i += 3) {
        const std::size_t at = (std::size_t(p[i]) | std::size_t(p[i + 1]) << 8) % base.size();
        base[at] = char(p[i + 2]);
    }
    return base;
}

std::string sealed(const Level& level, const std::string& tile) {
    return engine::encodeNavMeshFile(level.key, std::vector<unsigned char>(tile.begin(), tile.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTempFolder temp("navmesh");  // removed at exit, after the last input
    static Level level;
    if (size < 1) return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t n = size - 1;
    const std::string goodTile = level.good.substr(engine::kNavMeshFileHeaderBytes);
    std::string file;
    switch (data[0] % 5) {
        case 0: file.assign(reinterpret_cast<const char*>(rest), n); break;
        case 1: file = sealed(level, std::string(reinterpret_cast<const char*>(rest), n)); break;
        case 2: file = patched(level.good, rest, n); break;
        case 3: file = sealed(level, patched(goodTile, rest, n)); break;
        default: file = level.good.substr(0, n >= 2 ? (std::size_t(rest[0]) | std::size_t(rest[1]) << 8) % level.good.size() : 0);
    }

    const auto check = engine::decodeNavMeshFile(file, level.key);
    if (!check.accepted()) return 0;  // the system bakes instead (tests/reliability/files)
    FUZZ_CHECK(check.tile.size() + engine::kNavMeshFileHeaderBytes == file.size());

    // Proved: the system takes it from the cache folder, and Detour answers over it.
    const std::string path = engine::joinPath(temp.path(), level.fileName);
    {  // a plain write: each accepted input would otherwise wait for the disk
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
        FUZZ_CHECK(out.good());
    }
    engine::LogCapture log(level.eng->log());
    engine::NavSystem nav(*level.eng, temp.path());
    FUZZ_CHECK(nav.bake());
    FUZZ_CHECK(log.lines().empty() || nav.bakesDone() == 1);  // Detour itself may still refuse it
    for (float x = -8; x <= 8; x += 4)
        for (float z = -6; z <= 6; z += 3) {
            nav.nearestPoint({x, 0, z});
            nav.findPath({-7, 0, -5}, {x, 0, z});
        }
    return 0;
}
