// What the NDK gives the shell, for the desktop build of the library: a Mesa pbuffer stands in
// for the window behind the stand-in android.view.Surface, on EGL's surfaceless platform (no
// display server needed). Presenting waits for the next tick of a 60 Hz clock as a phone's
// display would, and reports the window lost once the test has released the Surface.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <chrono>
#include <thread>

#include "NativeWindow.h"
#include "engine/host/jni/JniHost.h"
#include "engine/host/jni/LocalRef.h"

namespace shell {

namespace {

class PbufferWindow : public NativeWindow {
public:
    PbufferWindow(JNIEnv* env, jobject surface, int width, int height)
        : surface_(env->NewGlobalRef(surface)), width_(width), height_(height) {}
    ~PbufferWindow() override {
        try {
            engine::JniHost::threadEnv()->DeleteGlobalRef(surface_);
        } catch (...) {
        }
    }
    int width() const override { return width_; }
    int height() const override { return height_; }
    EGLSurface createSurface(EGLDisplay display, EGLConfig config) override {
        const EGLint size[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
        return eglCreatePbufferSurface(display, config, size);
    }
    bool present(EGLDisplay display, EGLSurface surface, EGLint* error) override {
        eglSwapBuffers(display, surface);
        if (!valid()) {
            *error = EGL_BAD_NATIVE_WINDOW;  // what a phone reports for a window gone under it
            return false;
        }
        using namespace std::chrono;
        constexpr auto tick = microseconds(16'667);
        const auto now = steady_clock::now();
        std::this_thread::sleep_until(now - (now.time_since_epoch() % tick) + tick);
        return true;
    }

private:
    bool valid() const {
        JNIEnv* env = engine::JniHost::threadEnv();
        engine::LocalRef<jclass> cls(env, env->GetObjectClass(surface_));
        jfieldID f = env->GetFieldID(cls.get(), "valid", "Z");
        if (!f) {
            env->ExceptionClear();
            return true;
        }
        return env->GetBooleanField(surface_, f) == JNI_TRUE;
    }

    jobject surface_;
    int width_, height_;
};

int intField(JNIEnv* env, jobject o, const char* name) {
    engine::LocalRef<jclass> cls(env, env->GetObjectClass(o));
    jfieldID f = env->GetFieldID(cls.get(), name, "I");
    if (!f) {
        env->ExceptionClear();
        return 0;
    }
    return env->GetIntField(o, f);
}

}  // namespace

std::unique_ptr<NativeWindow> windowFromSurface(JNIEnv* env, jobject surface, std::string* why) {
    const int w = surface ? intField(env, surface, "width") : 0;
    const int h = surface ? intField(env, surface, "height") : 0;
    if (w <= 0 || h <= 0) {
        if (why) *why = "the surface has no window (already released)";
        return nullptr;
    }
    return std::make_unique<PbufferWindow>(env, surface, w, h);
}

EGLDisplay platformDisplay() {
    auto get = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return get ? get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
}

EGLint surfaceTypeBit() { return EGL_PBUFFER_BIT; }

}  // namespace shell
