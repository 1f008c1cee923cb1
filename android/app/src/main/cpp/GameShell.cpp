#include "GameShell.h"

#include <chrono>
#include <cstdlib>

#include "EglOutput.h"
#include "NativeWindow.h"
#include "ShellLog.h"
#include "app/Background.h"
#include "app/ExitPath.h"
#include "app/GameSetup.h"
#include "app/NewGame.h"
#include "app/PointerRouting.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/jni/AudioTrackDevice.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/host/jni/JniHost.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"

namespace shell {

namespace {

using Steady = std::chrono::steady_clock;

// How long the UI thread waits for the game thread. The platform kills an app whose UI thread
// stalls for seconds; a game thread that needs longer than this is stuck, and waiting longer
// would only turn that into a crash.
constexpr auto kHandOverWait = std::chrono::seconds(2);

void info(const std::string& line) { logLine(LogLevel::Info, line); }
void error(const std::string& line) { logLine(LogLevel::Error, line); }

}  // namespace

// Filled on the UI thread, taken on the game thread; guarded by mutex.
struct GameShell::Shared {
    std::mutex mutex;
    std::condition_variable toGame;
    std::condition_variable toUi;

    bool running = false;  // a game thread exists and has not been told to stop
    bool stop = false;
    bool resumed = false;
    std::vector<PointerEvent> touches;
    std::unique_ptr<NativeWindow> window;  // handed over, not yet taken
    long windowsGiven = 0, windowsTaken = 0;
    long backgroundAsked = 0, backgroundDone = 0;
    FrameObserver observer;
    jobject activity = nullptr;  // global reference to the activity of the running game
};

GameShell& GameShell::instance() {
    static GameShell shell;
    return shell;
}

GameShell::GameShell() : shared_(std::make_unique<Shared>()) {}

GameShell::~GameShell() {
    // Only at process exit. A game still running then is left to the exit, not waited for.
    if (thread_.joinable()) thread_.detach();
}

void GameShell::setFrameObserver(FrameObserver observer) {
    std::lock_guard lock(shared_->mutex);
    shared_->observer = std::move(observer);
}

void GameShell::create(JNIEnv* env, jobject activity, std::string contentDir, std::string dataDir) {
    engine::JniHost::setActivity(env, activity);
    Shared& s = *shared_;
    {
        jobject global = env->NewGlobalRef(activity);
        std::lock_guard lock(s.mutex);
        if (s.activity) env->DeleteGlobalRef(s.activity);
        s.activity = global;
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.running) {
            info("a recreated activity takes over the running game");
            return;
        }
    }
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(s.mutex);
    s.stop = false;
    s.resumed = false;
    s.touches.clear();
    s.window.reset();
    s.windowsGiven = s.windowsTaken = 0;
    s.backgroundAsked = s.backgroundDone = 0;
    s.running = true;
    counters_.frames = 0;
    ++counters_.games;
    thread_ = std::thread(&GameShell::run, this, std::move(contentDir), std::move(dataDir));
}

void GameShell::setWindow(std::unique_ptr<NativeWindow> window) {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (!s.running) return;  // no game to draw: the window is let go at once
    s.window = std::move(window);
    const long given = ++s.windowsGiven;
    s.toGame.notify_all();
    if (!s.toUi.wait_for(lock, kHandOverWait, [&] { return s.windowsTaken >= given || !s.running; }))
        error("the game thread did not let go of its window in time");
}

void GameShell::touch(std::vector<PointerEvent> events) {
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    // Touches of a paused game would act on the game after it resumes, out of their time.
    if (!s.running || !s.resumed) return;
    s.touches.insert(s.touches.end(), events.begin(), events.end());
    s.toGame.notify_all();
}

void GameShell::resume() {
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    s.resumed = true;
    s.toGame.notify_all();
}

void GameShell::pause() {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    s.resumed = false;
    if (!s.running) return;
    const long asked = ++s.backgroundAsked;
    s.toGame.notify_all();
    if (!s.toUi.wait_for(lock, kHandOverWait, [&] { return s.backgroundDone >= asked || !s.running; }))
        error("the game did not reach its pause within 2 s of going to the background");
}

void GameShell::destroy(bool finishing) {
    Shared& s = *shared_;
    if (!finishing) {
        std::lock_guard lock(s.mutex);
        s.resumed = false;
        return;
    }
    stopGame();
}

void GameShell::stopGame() {
    Shared& s = *shared_;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        s.toGame.notify_all();
    }
    if (thread_.joinable()) thread_.join();  // also a game that already ended by itself
    std::lock_guard lock(s.mutex);
    s.running = false;
    s.window.reset();
}

void GameShell::finishActivity() {
    Shared& s = *shared_;
    try {
        JNIEnv* env = engine::JniHost::threadEnv();
        jobject activity = nullptr;
        {
            std::lock_guard lock(s.mutex);
            if (s.activity) activity = env->NewLocalRef(s.activity);
        }
        if (!activity) return;
        jclass cls = env->GetObjectClass(activity);
        jmethodID finish = cls ? env->GetMethodID(cls, "finishFromGame", "()V") : nullptr;
        if (finish) env->CallVoidMethod(activity, finish);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            error("the activity could not be finished");
        }
        if (cls) env->DeleteLocalRef(cls);
        env->DeleteLocalRef(activity);
    } catch (const std::exception& x) {
        error(std::string("the activity could not be finished: ") + x.what());
    }
}

void GameShell::run(std::string contentDir, std::string dataDir) {
    Shared& s = *shared_;
    auto endOfThread = [&] {
        std::lock_guard lock(s.mutex);
        s.running = false;  // waiting UI calls give up at once
        s.toUi.notify_all();
    };
    try {
        setenv("GRIMBY_CONTENT", contentDir.c_str(), 1);
        // A relaunch after Back runs in the same process: to the player it is a new start.
        app::resetForNewGame();
        app::Options options;
        options.dataDir = dataDir;
        options.survivesProgrammingFaults = true;  // a phone never stops on one of our own faults
        options.decodePicturesAtLoad = false;      // as on the desktop: a picture decodes when first drawn
        app::GameSetup game(options);
        engine::Engine& e = game.engine();
        e.log().addSink([](engine::LogLevel level, std::string_view line) {
            logLine(level == engine::LogLevel::Error ? LogLevel::Error : LogLevel::Info, line);
        });
        // Host callbacks from any Java thread land in the engine's queue from here on.
        game.setHost(std::make_unique<engine::JniHost>(e.messages()));
        const bool playable = game.start();
        if (!playable) error("the game cannot start: no playable content in " + contentDir);

        // Sound through the platform's AudioTrack, in place of the silent device.
        engine::AudioTrackDevice* sound = nullptr;
        bool soundPaused = false;
        if (auto* audio = e.findSystem<engine::AudioSystem>()) {
            std::string why;
            if (auto device = engine::AudioTrackDevice::open(48000, &why)) {
                sound = device.get();
                audio->setDevice(std::move(device));
            } else {
                error("sound: " + why + "; playing silently");
            }
        }

        app::PointerRouting pointers(e, nullptr);
        auto* ui = e.findSystem<engine::UiSystem>();
        EglOutput output;
        std::unique_ptr<NativeWindow> window;
        std::unique_ptr<engine::gl::Renderer> renderer;
        std::vector<PointerEvent> touches;
        int scene = e.currentScene();
        auto last = Steady::now();
        bool slept = true;

        for (;;) {
            bool newWindow = false, stop = false, resumed = false;
            long background = 0;
            FrameObserver observer;
            {
                std::unique_lock lock(s.mutex);
                auto work = [&] {
                    return s.stop || s.windowsGiven != s.windowsTaken || s.backgroundAsked != s.backgroundDone ||
                           (playable && s.resumed && output.attached());
                };
                if (!work()) {
                    s.toGame.wait(lock, work);
                    ++counters_.wakeups;
                    slept = true;
                }
                if (s.windowsGiven != s.windowsTaken) {
                    // The old window is let go before the UI thread hears it was taken.
                    output.detach();
                    window = std::move(s.window);
                    s.windowsTaken = s.windowsGiven;
                    newWindow = window != nullptr;
                    s.toUi.notify_all();
                }
                if (s.backgroundAsked != s.backgroundDone) background = s.backgroundAsked;
                stop = s.stop;
                resumed = s.resumed;
                touches.swap(s.touches);
                observer = s.observer;
            }
            if (newWindow) {
                std::string why;
                if (!output.attach(*window, &why)) {
                    error("cannot draw on the new surface: " + why);
                    window.reset();
                } else if (output.takeContextRenewed()) {
                    renderer = std::make_unique<engine::gl::Renderer>(e);
                    if (!renderer->init(&EglOutput::procAddress, true, &why)) {
                        error("renderer: " + why + "; the game runs without drawing");
                        renderer.reset();
                    } else {
                        info("drawing with " + renderer->glVersion());
                    }
                }
            }
            if (background) {
                pointers.cancelAll();  // fingers on the glass when the app left are gone
                if (sound) sound->setPaused(soundPaused = true);
                try {
                    app::enterBackground(e);
                } catch (const std::exception& x) {
                    error(std::string("going to the background: ") + x.what());
                }
                std::lock_guard lock(s.mutex);
                s.backgroundDone = background;
                s.toUi.notify_all();
            }
            if (stop) break;
            if (!playable || !resumed || !output.attached()) {
                touches.clear();
                continue;
            }

            const float w = float(window->width()), h = float(window->height());
            pointers.setScreen({w, h});
            if (ui) ui->screenSize = {w, h};
            for (const PointerEvent& t : touches) {
                const engine::Vec2 p(t.x, h - t.y);  // the routing's origin is the lower-left
                switch (t.kind) {
                    case PointerEvent::Kind::Down: pointers.down(t.id, p); break;
                    case PointerEvent::Kind::Move: pointers.move(t.id, p); break;
                    case PointerEvent::Kind::Up: pointers.up(t.id, p); break;
                    case PointerEvent::Kind::Cancel: pointers.cancelAll(); break;
                }
            }
            touches.clear();

            const auto now = Steady::now();
            // Time asleep is no game time; a long stall (a debugger) counts as one slow frame.
            const double dt = slept ? 1.0 / 60 : std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            last = now;
            slept = false;
            if (sound && soundPaused) sound->setPaused(soundPaused = false);
            e.runFrame(dt);
            if (app::shouldQuit(e)) {
                // The publisher's exit dialog was confirmed: the game has saved; the activity goes.
                info("the game asked to quit");
                finishActivity();
                break;
            }
            if (sound)
                if (engine::Camera* cam = engine::Camera::main(e))
                    sound->setListener(cam->object().transform().position(), cam->object().transform().rotation());
            if (e.currentScene() != scene) {
                scene = e.currentScene();
                pointers.cancelAll();  // what the fingers held went with the old scene
            }
            if (renderer) renderer->drawFrame(int(w), int(h));
            std::string why;
            if (!output.present(&why)) {
                ++counters_.surfacesLost;
                // When the context went too, the next window makes a new one and a new renderer.
                error("surface lost mid-frame (" + why + "); the game waits for a new one");
                window.reset();
                continue;  // nothing was shown: not a frame
            }
            // Logged before it is counted: whoever sees the count finds the line.
            if (counters_.frames == 0) info("first frame drawn");
            ++counters_.frames;
            if (observer) observer(e);
        }
        try {
            app::saveProgress(e);
        } catch (const std::exception& x) {
            error(std::string("saving at the end: ") + x.what());
        }
        renderer.reset();  // while its context may still be current
        info("game ended");
    } catch (const std::exception& x) {
        error(std::string("the game stopped: ") + x.what());
    }
    endOfThread();
}

}  // namespace shell
