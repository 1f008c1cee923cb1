/*
 * Opens an SDL window with a GL context and translates SDL's event queue into InputEvents. open()
 * fills the handles in Impl, and the size, event, mouse and swap methods test them first, so
 * before a successful open they report zero or do nothing. Positions leave here in drawable pixels
 * with y up, whatever units SDL delivered them in. A termination request travels outside SDL's
 * queue and is appended after it.
 */
#include "engine/platform/Window.h"

#include "engine/platform/TerminationSignals.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine::platform {

// Teardown runs in reverse of creation: the context needs its window, and both need the video
// subsystem. Each handle is tested, so an open() that stopped halfway is undone only as far as it
// got.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to create
// and delete it.
Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

bool Window::isOpen() const { return impl_->context != nullptr; }
void* Window::procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
const char* Window::videoDriver() const { return SDL_GetCurrentVideoDriver(); }

bool Window::open(const WindowOptions& o, std::string* error) {
    // No display to talk to: draw offscreen rather than fail.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Touches are pointers of their own; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video did not start: ") + SDL_GetError();
        return false;
    }
    // Set only after a successful start, because SDL counts subsystem starts and each quit must
    // match one.
    impl_->sdlStarted = true;
    std::string reasons;
    // The requested kind comes first, then the other: with es false, 3.3 core is tried before ES
    // 3.0. The attributes must be set before the window is created, since SDL picks the window's
    // pixel format from them, and the reset keeps one try's values out of the next.
    for (bool es : {o.es, !o.es}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.hidden ? SDL_WINDOW_HIDDEN : 0);
        impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!impl_->window) {
            reasons += std::string(es ? " ES: " : " core: ") + SDL_GetError();
            continue;
        }
        impl_->context = SDL_GL_CreateContext(impl_->window);
        if (impl_->context) {
            // Records the kind actually obtained, which may be the opposite of o.es.
            es_ = es;
            SDL_GL_MakeCurrent(impl_->window, impl_->context);
            SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
            return true;
        }
        // The error is read before the window is destroyed, because later SDL calls may replace
        // its text. The window goes too, as it was made for the refused attributes and the next
        // try creates its own.
        reasons += std::string(es ? " ES: " : " core: ") + SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        impl_->window = nullptr;
    }
    if (error) *error = "no OpenGL context:" + reasons;
    return false;
}

int Window::width() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

namespace {
// The explicit cases fix the spelling the engine uses where SDL's differs, such as "LeftShift" for
// SDL's "Left Shift". Letters become capitals by offset: SDLK_c is SDLK_a + 2, giving "C". Other
// keys keep SDL's own name.
std::string keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_SPACE: return "Space";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftControl";
        case SDLK_RCTRL: return "RightControl";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN: return "Return";
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    return SDL_GetKeyName(k);
}
}  // namespace

// Appends to out without clearing it, so the caller decides when old events go.
void Window::pollEvents(std::vector<InputEvent>& out) {
    if (!impl_->window) return;
    int winW = 0, winH = 0;
    SDL_GetWindowSize(impl_->window, &winW, &winH);
    // SDL reports the mouse in window units, which are fewer than pixels on a high-density
    // display. A 1280 wide window with a 2560 pixel drawable gives sx = 2. A zero window size
    // falls back to 1 to avoid dividing by it.
    float sx = winW > 0 ? float(width()) / float(winW) : 1, sy = winH > 0 ? float(height()) / float(winH) : 1;
    // SDL's y runs down from the top. With sy = 2 and a drawable 1440 high, y = 100 becomes 1440 -
    // 200 = 1240.
    auto fromWindow = [&](float x, float y) { return Vec2(x * sx, float(height()) - y * sy); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT: ev.kind = InputEvent::Kind::Quit; break;
            case SDL_WINDOWEVENT:
                // Here continue goes on to the next SDL event, so nothing is pushed for the ones
                // passed over.
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                ev.kind = InputEvent::Kind::Resized;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) continue;
                ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
                ev.position = fromWindow(float(e.button.x), float(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                ev.kind = InputEvent::Kind::PointerMove;
                ev.position = fromWindow(float(e.motion.x), float(e.motion.y));
                // A difference needs scaling and a flipped y sign, but not the height offset that
                // a position gets.
                ev.motion = Vec2(float(e.motion.xrel) * sx, -float(e.motion.yrel) * sy);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                ev.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                          : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                                   : InputEvent::Kind::PointerMove;
                // Adding 1 moves finger id 0 off the mouse's pointer 0; id 7 becomes 8.
                ev.pointer = int(e.tfinger.fingerId % 1000) + 1;
                // Touch coordinates arrive as fractions from 0 to 1 of the window, so they are
                // multiplied by the drawable size directly and skip fromWindow.
                ev.position = Vec2(e.tfinger.x * float(width()), (1 - e.tfinger.y) * float(height()));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.kind = InputEvent::Kind::Key;
                ev.key = keyName(e.key.keysym.sym);
                ev.down = e.type == SDL_KEYDOWN;
                ev.repeat = e.key.repeat != 0;
                break;
            case SDL_MOUSEWHEEL:
                ev.kind = InputEvent::Kind::Wheel;
                ev.wheel = float(e.wheel.y);
                break;
            default: continue;
        }
        out.push_back(std::move(ev));
    }
    if (takeTerminationRequest()) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::Terminate;
        out.push_back(std::move(ev));
    }
}

bool Window::setRelativeMouse(bool on) {
    if (!impl_->window) return false;
    // SDL returns 0 for success and -1 where relative mode is unsupported.
    return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0;
}

void Window::makeCurrent() {
    if (impl_->window && impl_->context) SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void Window::swap() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine::platform
