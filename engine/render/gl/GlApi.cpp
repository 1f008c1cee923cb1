/*
 * Fills the table of GL entry points by name through the platform's loader: a missing required one
 * fails the load, while program binaries are optional.
 */
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

bool Api::load(Loader loader, bool isEs, const char** missing) {
    es = isEs;
// Returns from load() itself at the first null, leaving later pointers unset.
#define GRIMBY_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(loader("gl" #name));                  \
    if (!name) {                                                        \
        if (missing) *missing = "gl" #name;                             \
        return false;                                                   \
    }
    GRIMBY_GL_FUNCTIONS(GRIMBY_GL_LOAD)
#undef GRIMBY_GL_LOAD
    GetIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(loader("glGetIntegerv"));
    GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(loader("glGetProgramBinary"));
    ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(loader("glProgramBinary"));
    GLint formats = 0;
    // A driver can export these functions yet offer zero formats, so the count decides; it stays 0
    // if a pointer is null.
    if (GetIntegerv && GetProgramBinary && ProgramBinary) GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GetProgramBinary = nullptr, ProgramBinary = nullptr;
    return true;
}

}  // namespace engine::gl
