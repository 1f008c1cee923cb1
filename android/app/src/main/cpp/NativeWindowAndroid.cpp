// The phone's windows: the NDK's ANativeWindow behind the Java Surface.
#include <android/native_window.h>
#include <android/native_window_jni.h>

#include "NativeWindow.h"

namespace shell {

namespace {

// Takes over the caller's reference to the ANativeWindow without acquiring another, and releases
// it exactly once in the destructor.
class AndroidWindow : public NativeWindow {
public:
    explicit AndroidWindow(ANativeWindow* w) : window_(w) {}
    ~AndroidWindow() override { ANativeWindow_release(window_); }
    // Asked of the window at each call, so a resize shows in the next size read.
    int width() const override { return ANativeWindow_getWidth(window_); }
    int height() const override { return ANativeWindow_getHeight(window_); }
    EGLSurface createSurface(EGLDisplay display, EGLConfig config) override {
        return eglCreateWindowSurface(display, config, reinterpret_cast<EGLNativeWindowType>(window_), nullptr);
    }
    bool present(EGLDisplay display, EGLSurface surface, EGLint* error) override {
        if (eglSwapBuffers(display, surface)) return true;
        *error = eglGetError();
        return false;
    }

private:
    ANativeWindow* window_;
};

}  // namespace

std::unique_ptr<NativeWindow> windowFromSurface(JNIEnv* env, jobject surface, std::string* why) {
    // ANativeWindow_fromSurface acquires the reference that AndroidWindow later releases. A null
    // surface ends with the same reason as a released one.
    ANativeWindow* w = surface ? ANativeWindow_fromSurface(env, surface) : nullptr;
    if (!w) {
        if (why) *why = "the surface has no window (already released)";
        return nullptr;
    }
    return std::make_unique<AndroidWindow>(w);
}

EGLDisplay platformDisplay() { return eglGetDisplay(EGL_DEFAULT_DISPLAY); }
// eglCreateWindowSurface needs a config with this bit; without it the call fails with
// EGL_BAD_MATCH.
EGLint surfaceTypeBit() { return EGL_WINDOW_BIT; }

}  // namespace shell
