#include "engine/render/gl/GlApi.h"

namespace engine::gl {

bool Api::load(Loader loader, bool isEs, const char** missing) {
    es = isEs;
#define GRIMBY_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(loader("gl" #name));                  \
    if (!name) {                                                        \
        if (missing) *missing = "gl" #name;                             \
        return false;                                                   \
    }
    GRIMBY_GL_FUNCTIONS(GRIMBY_GL_LOAD)
#undef GRIMBY_GL_LOAD
    return true;
}

}  // namespace engine::gl
