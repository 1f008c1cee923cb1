#include "engine/render/gl/ProgramBinaries.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <zlib.h>

#include "engine/core/FileIO.h"

namespace engine::gl {

namespace {

// The magic, the driver's binary format, then a CRC-32 of the driver's bytes: some phone drivers
// crash on a damaged binary rather than refuse it, so only bytes exactly as the driver gave
// them are ever handed back (the file is written without a flush, and a power cut can tear it).
constexpr char kMagic[4] = {'G', 'P', 'B', '2'};
constexpr std::size_t kHeader = sizeof kMagic + 2 * sizeof(std::uint32_t);
constexpr std::size_t kMaxBytes = 16u << 20;

std::uint64_t fnv1a(std::uint64_t h, const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return (h ^ 0xff) * 1099511628211ull;  // ends each part, so "ab"+"c" and "a"+"bc" differ
}

std::uint32_t checksum(const unsigned char* bytes, std::size_t size) {
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes, uInt(size)));  // size is at most kMaxBytes
}

std::string glString(Api& gl, GLenum name) {
    const GLubyte* s = gl.GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

std::string ProgramBinaries::keyOf(const std::string& vertex, const std::string& fragment,
                                   const std::string& attributes) const {
    std::uint64_t h = 14695981039346656037ull;
    for (GLenum n : {GLenum(GL_VENDOR), GLenum(GL_RENDERER), GLenum(GL_VERSION)}) h = fnv1a(h, glString(gl_, n));
    h = fnv1a(h, vertex);
    h = fnv1a(h, fragment);
    h = fnv1a(h, attributes);
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    return name;
}

std::string ProgramBinaries::pathOf(const std::string& key) const { return joinPath(folder_, key + ".glprogram"); }

GLuint ProgramBinaries::load(const std::string& key) {
    if (!enabled()) return 0;
    FileContents file = readRegularFile(pathOf(key), kMaxBytes);
    if (!file.read() || file.bytes.size() <= kHeader || std::memcmp(file.bytes.data(), kMagic, sizeof kMagic) != 0)
        return 0;
    std::uint32_t format = 0, sum = 0;
    std::memcpy(&format, file.bytes.data() + sizeof kMagic, sizeof format);
    std::memcpy(&sum, file.bytes.data() + sizeof kMagic + sizeof format, sizeof sum);
    const auto* payload = reinterpret_cast<const unsigned char*>(file.bytes.data()) + kHeader;
    if (checksum(payload, file.bytes.size() - kHeader) != sum) return 0;
    GLuint program = gl_.CreateProgram();
    gl_.ProgramBinary(program, GLenum(format), file.bytes.data() + kHeader, GLsizei(file.bytes.size() - kHeader));
    GLint linked = 0;
    gl_.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        gl_.DeleteProgram(program);
        return 0;
    }
    return program;
}

void ProgramBinaries::keep(GLuint program, const std::string& key) {
    if (!enabled()) return;
    GLint length = 0;
    gl_.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || std::size_t(length) > kMaxBytes - kHeader) return;
    std::string bytes(kHeader + std::size_t(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    gl_.GetProgramBinary(program, length, &written, &format, bytes.data() + kHeader);
    if (written <= 0) return;
    bytes.resize(kHeader + std::size_t(written));
    const auto f = std::uint32_t(format);
    const std::uint32_t sum =
        checksum(reinterpret_cast<const unsigned char*>(bytes.data()) + kHeader, bytes.size() - kHeader);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    std::memcpy(bytes.data() + sizeof kMagic, &f, sizeof f);
    std::memcpy(bytes.data() + sizeof kMagic + sizeof f, &sum, sizeof sum);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // A cache: a torn file is refused by the driver and built again, so no flush to disk.
    const std::string path = pathOf(key), tmp = path + ".tmp";
    if (std::FILE* out = std::fopen(tmp.c_str(), "wb")) {
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (std::fclose(out) == 0 && whole && std::rename(tmp.c_str(), path.c_str()) == 0) return;
        std::remove(tmp.c_str());
    }
}

}  // namespace engine::gl
