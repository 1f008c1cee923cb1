#pragma once
// The game's drawing target on the platform's window: one EGL display and OpenGL ES 3.0
// context for the life of the game, and a surface for each window the platform hands over.
// Presenting waits for the display (swap interval 1), which is what paces the frames.
#include <EGL/egl.h>

#include <string>

namespace shell {

class NativeWindow;

class EglOutput {
public:
    EglOutput() = default;
    ~EglOutput();
    EglOutput(const EglOutput&) = delete;
    EglOutput& operator=(const EglOutput&) = delete;

    // Makes `window` the target and the context current on the calling thread; the context is
    // made on the first call. False with the reason, and no target, on failure.
    bool attach(NativeWindow& window, std::string* why);
    // No target any more (the window is going away); the context stays.
    void detach();
    bool attached() const { return surface_ != EGL_NO_SURFACE; }
    // True when the context (and every GL object made in it) is new since the last call: the
    // renderer must be made again.
    bool takeContextRenewed();

    // Shows the frame. False when the surface was lost: the target is dropped, and when the
    // context went with it, so is the context.
    bool present(std::string* why);

    // For the renderer's loader.
    static void* procAddress(const char* name);

private:
    bool makeContext(std::string* why);
    void dropContext();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    NativeWindow* window_ = nullptr;
    bool renewed_ = false;
};

// "EGL_BAD_NATIVE_WINDOW" and the like.
std::string eglErrorName(EGLint error);

}  // namespace shell
