#pragma once
// Linked shader programs kept between runs, in a folder of the game's data. The first shader
// a run compiles makes the driver start its GLSL compiler (7 to 10 ms on Mesa, before the
// first picture); a program made from its kept binary never starts it. A binary is named by
// everything it was built from (the driver's vendor, renderer and version strings, the
// sources, the attribute bindings), so another driver or changed shaders never meet an old
// one. A file whose bytes fail its checksum (torn, damaged) never reaches the driver, and one
// the driver refuses all the same is built from source again and
// replaced. Without a folder, or where the driver has no binaries, nothing is kept.
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

class ProgramBinaries {
public:
    // `folder` is made when the first binary is kept; empty keeps nothing.
    ProgramBinaries(Api& gl, std::string folder) : gl_(gl), folder_(std::move(folder)) {}

    bool enabled() const { return !folder_.empty() && gl_.ProgramBinary && gl_.GetProgramBinary; }
    // The name a program built from these is kept under.
    std::string keyOf(const std::string& vertex, const std::string& fragment, const std::string& attributes) const;
    // A linked program made from the binary kept under `key`, or 0 (none, or refused).
    GLuint load(const std::string& key);
    // Keeps a linked program's binary under `key`; a failure to write only loses the saving.
    void keep(GLuint program, const std::string& key);

    std::string pathOf(const std::string& key) const;

private:
    Api& gl_;
    std::string folder_;
};

}  // namespace engine::gl
