/*
 * Packs a Detour tile behind a 24-byte header and unpacks it again, and turns content keys into
 * file names and back. Encoding appends the header fields in the order in which decoding reads
 * them at fixed offsets, so both must change together. Decoding stops at the first check that
 * fails and returns its reason; only bytes that pass them all are copied into the result.
 */
#include "engine/nav/NavMeshFile.h"

#include <zlib.h>

#include <cstring>

namespace engine {

namespace {

constexpr char kMagic[4] = {'G', 'N', 'A', 'V'};

// Shifts write the low byte first whatever the machine's own byte order: put(out, 0x0102, 4)
// appends 02 01 00 00.
void put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((v >> (8 * i)) & 0xffu));
}

std::uint64_t get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes. Nothing here checks bounds, so callers make sure of the length first.
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::uint32_t crcOf(const unsigned char* data, std::size_t size) {
    return std::uint32_t(::crc32(::crc32(0L, Z_NULL, 0), data, uInt(size)));
}

std::string hex(std::uint64_t v) {
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[std::size_t(i)] = digits[v & 15];
    return s;
}

NavMeshFileCheck refused(std::string why) {
    NavMeshFileCheck c;
    c.problem = std::move(why);
    return c;
}

}  // namespace

std::string navMeshFileName(std::uint64_t key) { return hex(key) + ".navmesh"; }

bool isNavMeshFileName(std::string_view name, std::uint64_t* key) {
    constexpr std::string_view kSuffix = ".navmesh", kTemporary = ".tmp";
    if (name.ends_with(kTemporary)) name.remove_suffix(kTemporary.size());
    // The exact length is settled before the digits are read. Upper-case digits fail below, since
    // hex() writes lower case only, and *key is written only on success.
    if (name.size() != 16 + kSuffix.size() || !name.ends_with(kSuffix)) return false;
    std::uint64_t v = 0;
    for (char c : name.substr(0, 16)) {
        const bool digit = c >= '0' && c <= '9', letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) return false;
        v = v << 4 | std::uint64_t(digit ? c - '0' : c - 'a' + 10);
    }
    if (key) *key = v;
    return true;
}

std::string encodeNavMeshFile(std::uint64_t key, const std::vector<unsigned char>& tile) {
    std::string out(kMagic, sizeof kMagic);
    put(out, kNavMeshFileVersion, 4);
    put(out, key, 8);
    put(out, tile.size(), 4);
    put(out, crcOf(tile.data(), tile.size()), 4);
    out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
    return out;
}

NavMeshFileCheck decodeNavMeshFile(std::string_view bytes, std::uint64_t expectedKey) {
    if (bytes.size() < kNavMeshFileHeaderBytes)
        return refused("cut short: " + std::to_string(bytes.size()) + " bytes");
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return refused("not a navigation mesh file");
    if (const auto version = get(bytes, 4, 4); version != kNavMeshFileVersion)
        return refused("format version " + std::to_string(version) + ", this build reads " +
                       std::to_string(kNavMeshFileVersion));
    if (const auto key = get(bytes, 8, 8); key != expectedKey)
        return refused("baked for other content (" + hex(key) + ", not " + hex(expectedKey) + ")");
    const std::uint64_t size = get(bytes, 16, 4);
    // The length check above keeps this subtraction from wrapping, and equality rules out both
    // missing and trailing bytes, so the checksum below reads exactly the bytes that are there.
    if (size != bytes.size() - kNavMeshFileHeaderBytes)
        return refused("declares " + std::to_string(size) + " bytes of mesh but holds " +
                       std::to_string(bytes.size() - kNavMeshFileHeaderBytes));
    const auto* tile = reinterpret_cast<const unsigned char*>(bytes.data()) + kNavMeshFileHeaderBytes;
    if (get(bytes, 20, 4) != crcOf(tile, size)) return refused("checksum mismatch");
    if (std::string why = checkDetourTile(tile, size); !why.empty()) return refused(why);
    NavMeshFileCheck c;
    c.tile.assign(tile, tile + size);
    return c;
}

}  // namespace engine
