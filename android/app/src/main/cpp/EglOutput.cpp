/*
 * Keeps one EGL display, config and context, made when attach first needs them, and binds them to
 * one window surface at a time. attach lets go of the earlier surface, then makes the context
 * current on the new one, and present shows frames through the window. A failed present drops the
 * surface but keeps the context unless the error is EGL_CONTEXT_LOST; then the next attach makes a
 * new context and takeContextRenewed reports it. The window is borrowed, not owned, and present
 * calls through the pointer.
 */
#include "EglOutput.h"

#include "NativeWindow.h"

namespace shell {

std::string eglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_CURRENT_SURFACE: return "EGL_BAD_CURRENT_SURFACE";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_NATIVE_PIXMAP: return "EGL_BAD_NATIVE_PIXMAP";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE: return "EGL_BAD_SURFACE";
        case EGL_CONTEXT_LOST: return "EGL_CONTEXT_LOST";
        default: return "EGL error " + std::to_string(error);
    }
}

namespace {
// Reads the thread's EGL error, which the next EGL call overwrites, so it must directly follow the
// call that failed.
bool fail(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + eglErrorName(eglGetError());
    return false;
}
}  // namespace

EglOutput::~EglOutput() {
    // Surface, then context, then display: the first two are destroyed through display_, so it has
    // to be terminated last.
    detach();
    dropContext();
    if (display_ != EGL_NO_DISPLAY) {
        eglTerminate(display_);
        eglReleaseThread();
    }
}

void* EglOutput::procAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool EglOutput::makeContext(std::string* why) {
    if (display_ == EGL_NO_DISPLAY) {
        EGLDisplay d = platformDisplay();
        if (d == EGL_NO_DISPLAY) return fail(why, "no EGL display");
        if (!eglInitialize(d, nullptr, nullptr)) return fail(why, "EGL display refused to start");
        // Stored only once initialised, so a failed start is tried again by the next attach and
        // the destructor has nothing to terminate.
        display_ = d;
    }
    if (!config_) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, surfaceTypeBit(),
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 16,
                                 EGL_NONE};
        EGLint count = 0;
        // A search that matches nothing still succeeds with count 0, so both are tested; the
        // reason then ends in EGL_SUCCESS.
        if (!eglChooseConfig(display_, wanted, &config_, 1, &count) || count < 1) {
            config_ = nullptr;
            return fail(why, "no OpenGL ES 3 configuration with 8-bit colour and a depth buffer");
        }
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, attributes);
    if (context_ == EGL_NO_CONTEXT) return fail(why, "no OpenGL ES 3 context");
    // Stays set if the surface fails afterwards, so the next attach that works still reports the
    // new context.
    renewed_ = true;
    return true;
}

void EglOutput::dropContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    // A context that is still current is only marked for deletion, so it is released from the
    // thread first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = EGL_NO_CONTEXT;
}

bool EglOutput::attach(NativeWindow& window, std::string* why) {
    detach();
    if (context_ == EGL_NO_CONTEXT && !makeContext(why)) return false;
    EGLSurface s = window.createSurface(display_, config_);
    if (s == EGL_NO_SURFACE) return fail(why, "no surface on the window");
    if (!eglMakeCurrent(display_, s, s, context_)) {
        // Taken before eglDestroySurface replaces it, which is why fail() is not used here.
        const EGLint error = eglGetError();
        eglDestroySurface(display_, s);
        if (why) *why = "the context cannot draw on the window: " + eglErrorName(error);
        if (error == EGL_CONTEXT_LOST) dropContext();
        return false;
    }
    eglSwapInterval(display_, 1);  // one frame a display refresh, and no busy loop
    // Set only after every step worked, so attached() stays false on each failure above.
    surface_ = s;
    window_ = &window;
    return true;
}

void EglOutput::detach() {
    if (surface_ == EGL_NO_SURFACE) return;
    // Not current while there is no window; the context and its objects wait for the next one.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display_, surface_);
    surface_ = EGL_NO_SURFACE;
    window_ = nullptr;
}

bool EglOutput::takeContextRenewed() {
    const bool r = renewed_;
    renewed_ = false;
    return r;
}

bool EglOutput::present(std::string* why) {
    if (!window_) {
        if (why) *why = "nothing to present on";
        return false;
    }
    EGLint error = EGL_SUCCESS;
    if (window_->present(display_, surface_, &error)) return true;
    if (why) *why = eglErrorName(error);
    // Clears window_ too, so another present before the next attach returns false at once.
    detach();
    if (error == EGL_CONTEXT_LOST) dropContext();
    return false;
}

}  // namespace shell
