#pragma once
// The window behind a Java Surface, and the EGL display it is drawn on: everything the shell
// asks of the platform to draw. On a phone it is the NDK's native window; the desktop build of
// the library puts a Mesa pbuffer in its place, so the same EGL code runs in both.
#include <EGL/egl.h>
#include <jni.h>

#include <memory>
#include <string>

namespace shell {

class NativeWindow {
public:
    virtual ~NativeWindow() = default;  // lets go of the window
    // Pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // A surface for this window in `config` (chosen with surfaceTypeBit()); EGL_NO_SURFACE on failure.
    virtual EGLSurface createSurface(EGLDisplay display, EGLConfig config) = 0;
    // Shows the frame drawn into `surface`. False when the window has gone under it (the
    // surface was lost mid-frame), with the EGL error that tells how in *error.
    virtual bool present(EGLDisplay display, EGLSurface surface, EGLint* error) = 0;
};

// The window of `surface` (an android.view.Surface), or null with the reason.
std::unique_ptr<NativeWindow> windowFromSurface(JNIEnv* env, jobject surface, std::string* why);

// The display the windows belong to, uninitialised.
EGLDisplay platformDisplay();
// The EGL_SURFACE_TYPE bit the windows' surfaces need.
EGLint surfaceTypeBit();

}  // namespace shell
