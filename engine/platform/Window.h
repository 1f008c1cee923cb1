#pragma once
// The desktop window: an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context, and its
// events turned into the engine's own words (pointers in screen pixels with y up, keys by
// name). With no display at all it opens on SDL's offscreen driver, so screenshots and tests
// work on a machine without one. No SDL type leaves this file.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::platform {

struct WindowOptions {
    int width = 1280, height = 720;  // pixels
    bool es = false;       // ask for OpenGL ES 3.0 instead of 3.3 core
    bool hidden = false;   // tests and screenshots
    bool vsync = true;
    std::string title = "Grimby";
};

struct InputEvent {
    // Quit: the window closed (the player asks to leave). Terminate: the system asks the game to
    // end (see TerminationSignals.h).
    enum class Kind { Quit, PointerDown, PointerMove, PointerUp, Key, Wheel, Resized, Terminate };
    Kind kind = Kind::Quit;
    int pointer = 0;       // 0 the mouse, 1.. fingers
    Vec2 position{0};      // screen pixels, origin lower-left
    Vec2 motion{0};        // the mouse's moves: pixels since its last event, y up (also while captured)
    std::string key;       // "W", "Up", "Space", "LeftShift", "LeftControl", "E", "F", "Escape", ...
    bool down = false;     // keys
    bool repeat = false;   // keys: auto-repeat while held
    float wheel = 0;       // notches, positive away from the user
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when no window or context could be made. The other kind of
    // context is tried when the one asked for is refused.
    bool open(const WindowOptions& options, std::string* error);
    bool isOpen() const;
    bool isEs() const { return es_; }
    // SDL_GL_GetProcAddress, for the renderer.
    static void* procAddress(const char* name);
    const char* videoDriver() const;

    // Drawable size in pixels.
    int width() const;
    int height() const;

    // Makes this window's context the current one (with more than one window open).
    void makeCurrent();

    void pollEvents(std::vector<InputEvent>& out);
    // Captures the mouse: hidden, held in the window, and reporting only its motion. False
    // where the driver cannot (the offscreen one); the motion still comes.
    bool setRelativeMouse(bool on);
    void swap();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool es_ = false;
};

}  // namespace engine::platform
