// Compiled into the test programs that draw, in sanitizer builds only (grimby_test_draws in
// tests/CMakeLists.txt).
//
// Mesa unloads its EGL library and its software driver when the last display is let go. The
// memory they keep for the life of the process (their global caches, the shader compiler's
// state) is then pointed to only from unmapped globals, and LeakSanitizer reports all of it as
// leaked when the program ends: every drawing test failed on reports that are not ours. Loading
// the two libraries first, marked never to be unloaded, keeps those globals mapped, so that
// memory stays reachable, as it does in a program that keeps its display. Nothing is suppressed:
// a leak of ours, in drawing code or anywhere else, is reported as before.
//
// The driver files of Mesa's one driver binary are hard links of each other, and the dynamic
// loader knows a file it has loaded under any of its names, so keeping one name loaded keeps
// the driver whichever name Mesa picks (swrast, kms_swrast, ...).
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <string>

namespace {

void* keep(const std::string& file) { return dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE); }

// Mesa's drivers sit in dri/ beside its EGL library, in the same multiarch folder.
std::string folderOf(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    const std::string path = map->l_name;
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        void* egl = keep("libEGL_mesa.so.0");
        if (!egl) return;  // no Mesa here: nothing of it to keep
        const std::string dri = folderOf(egl) + "dri/";
        if (!keep(dri + "swrast_dri.so") && !keep(dri + "kms_swrast_dri.so"))
            std::fprintf(stderr, "note: Mesa's software driver not found in %s; its memory may show as leaked at exit\n",
                         dri.c_str());
    }
};

const KeepGlDriverLoaded kept;

}  // namespace
