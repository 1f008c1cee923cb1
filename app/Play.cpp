#include "app/Play.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>

#include "app/DesktopControls.h"
#include "app/ExitPath.h"
#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/PlayInput.h"
#include "app/ScenarioRunner.h"
#include "app/PlaySoak.h"
#include "app/Sim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/FileIO.h"
#include "engine/core/Text.h"
#include "engine/host/SimulatedHost.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/platform/TerminationSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/HostOverlayView.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/bot/AutoPlayer.h"

namespace app {

namespace {

struct PlayArgs {
    std::string screenshot;
    std::string script;
    int frames = 1;
    int width = 1280, height = 720;
    bool es = false;
    bool bot = false;
    bool hostOverlay = true;  // false: the game's own interface alone (screenshots of it)
    double soakSeconds = 0;  // --soak: that long a run of game after game, measured (PlaySoak.h)
};

bool parsePlayArgs(const std::vector<std::string>& args, PlayArgs& p, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--screenshot") {
            const std::string* v = value();
            if (!v) return false;
            p.screenshot = *v;
        } else if (a == "--frames") {
            const std::string* v = value();
            if (!v) return false;
            if (!engine::parseInt(*v, p.frames) || p.frames < 1) {
                error = "--frames: \"" + *v + "\" is not a whole number of at least 1";
                return false;
            }
        } else if (a == "--size") {
            const std::string* v = value();
            if (!v) return false;
            size_t x = v->find('x');
            if (x == std::string::npos || !engine::parseInt(v->substr(0, x), p.width) ||
                !engine::parseInt(v->substr(x + 1), p.height) || p.width < 16 || p.height < 16 || p.width > 8192 ||
                p.height > 8192) {
                error = "--size takes WIDTHxHEIGHT, 16 to 8192 pixels each";
                return false;
            }
        } else if (a == "--script") {
            const std::string* v = value();
            if (!v) return false;
            p.script = *v;
        } else if (a == "--gles") {
            p.es = true;
        } else if (a == "--bot") {
            p.bot = true;
        } else if (a == "--no-overlay") {
            p.hostOverlay = false;
        } else if (a == "--soak") {
            const std::string* v = value();
            if (!v) return false;
            int seconds = 0;
            if (!engine::parseInt(*v, seconds) || seconds < 1) {
                error = "--soak: \"" + *v + "\" is not a whole number of seconds of at least 1";
                return false;
            }
            p.soakSeconds = seconds;
            p.bot = true;
        } else {
            error = "play: unexpected argument \"" + a + "\"";
            return false;
        }
    }
    return true;
}

using Steady = std::chrono::steady_clock;

std::string millis(Steady::duration d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::chrono::duration<double, std::milli>(d).count());
    return buf;
}

}  // namespace

int runPlay(const Options& options, const std::vector<std::string>& args, std::ostream& err, const PlayHooks* hooks) {
    // Start-up phases, printed with --profile: where the wait before the first picture goes.
    const auto begun = Steady::now();
    auto stamp = begun;
    std::string startup;
    auto phase = [&](const char* name) {
        auto now = Steady::now();
        startup += std::string(" ") + name + "_ms=" + millis(now - stamp);
        stamp = now;
    };
    PlayArgs play;
    std::string error;
    if (!parsePlayArgs(args, play, error)) {
        err << "grimby: " << error << "\n";
        return 2;
    }
    Options opts = options;
    if (opts.dataDir.empty()) {
        const char* home = std::getenv("HOME");
        opts.dataDir = std::string(home ? home : ".") + "/.local/share/grimby";
    }
    if (!prepareDataFolder(opts.dataDir, error)) {
        err << "grimby: " << error << "\n";
        return 2;
    }

    // A script is read before anything opens, so a bad one costs nothing.
    std::vector<ScriptCommand> script;
    if (!play.script.empty()) {
        auto loaded = loadScript(play.script, err);
        if (!loaded) return 2;
        script = std::move(*loaded);
    }

    const bool shooting = !play.screenshot.empty();
    engine::platform::catchTerminationSignals();  // before SDL starts, or it takes them as a window close
    engine::platform::Window window;
    engine::platform::WindowOptions wo;
    wo.width = play.width;
    wo.height = play.height;
    wo.es = play.es;
    wo.hidden = shooting;
    wo.vsync = !shooting;
    if (!window.open(wo, &error)) {
        err << "grimby: " << error << "\n";
        return 1;
    }
    phase("window");

    SimContext* scripting = nullptr;  // while the script runs, its runner prints the log (outlives the engine)
    std::unique_ptr<PlaySoak> soak = play.soakSeconds > 0 ? std::make_unique<PlaySoak>(play.soakSeconds) : nullptr;
    opts.decodePicturesAtLoad = false;
    GameSetup game(opts);
    engine::Engine& e = game.engine();
    e.log().addSink([&scripting, &soak](engine::LogLevel level, std::string_view line) {
        if (soak && level == engine::LogLevel::Error) soak->errorLogged();
        std::string text = std::string(level == engine::LogLevel::Error ? "E " : "I ") + std::string(line);
        if (scripting) scripting->emit(std::move(text));
        else std::cout << text << std::endl;  // a long run's log is read while it runs
    });
    auto host = makeSimulatedHost(e, opts);
    auto* simulated = dynamic_cast<engine::SimulatedHost*>(host.get());
    game.setHost(std::move(host));

    // Sound: a real device when one opens, in place of the silent one the audio system was
    // made with. SDL's audio start (a sound server's connection, or trying each output in turn
    // where there is none) took 5 to 100 ms of the wait for the first picture, so it runs on a
    // thread of its own while the renderer and the scene are made, and the device is handed over
    // before the first update. Nothing else calls SDL's audio meanwhile, and the main thread
    // calls SDL only to look up GL functions.
    std::string soundWhy;
    auto soundOpening = std::async(std::launch::async, [&soundWhy] { return engine::platform::SdlAudioDevice::open(&soundWhy); });
    phase("setup");

    engine::gl::Renderer renderer(e);
    if (!renderer.init(&engine::platform::Window::procAddress, window.isEs(), &error)) {
        err << "grimby: renderer: " << error << "\n";
        return 1;
    }
    e.log().info("window: " + renderer.glVersion() + " on " + window.videoDriver());
    phase("renderer");

    auto* ui = e.findSystem<engine::UiSystem>();
    auto screen = [&] { return engine::Vec2(float(window.width()), float(window.height())); };
    if (ui) ui->screenSize = screen();
    if (!game.start()) return 1;
    phase("scene");

    // Sounds start in the first update at the earliest (a scene's load plays none).
    if (auto device = soundOpening.get()) {
        if (auto* audio = e.findSystem<engine::AudioSystem>()) audio->setDevice(std::move(device));
        else e.addSystem<engine::AudioSystem>(e, std::move(device));
    } else {
        e.log().info("sound: " + soundWhy + "; playing silently");
    }
    phase("sound");

    // The script's frames run at its own pace and are not drawn: it sets the moment up (panels
    // passed, the player placed), and drawing goes on from there.
    if (!script.empty()) {
        SimContext sim(e, std::cout);
        scripting = &sim;
        const int code = runScript(sim, script, play.script, std::cout, err, ErrorLines::Allowed);
        scripting = nullptr;
        if (code) return code;
    }

    std::unique_ptr<engine::HostOverlayView> overlay;
    if (simulated && play.hostOverlay) overlay = std::make_unique<engine::HostOverlayView>(*simulated);
    PlayInput input(e, overlay.get());
    DesktopControls desktop(e, overlay.get());
    desktop.labelInteract();
    std::unique_ptr<game::AutoPlayer> bot = play.bot ? game::AutoPlayer::forPlay(e, opts.seed) : nullptr;

    std::vector<engine::platform::InputEvent> events;
    auto last = Steady::now();
    int scene = e.currentScene();
    for (int frame = 1;; ++frame) {
        events.clear();
        window.pollEvents(events);
        if (hooks && hooks->events) hooks->events(e, frame, events);
        engine::Vec2 size = screen();
        if (ui) ui->screenSize = size;
        input.setScreen(size);
        const bool terminated = std::any_of(events.begin(), events.end(), [](const engine::platform::InputEvent& ev) {
            return ev.kind == engine::platform::InputEvent::Kind::Terminate;
        });
        if (terminated) e.log().info("quit: the system asked the game to end");
        for (const auto& ev : events)
            if (!desktop.take(ev, size)) input.handle(ev);
        if (terminated || input.quitRequested() || desktop.quit()) {
            quitFromPlatform(e);  // the host's exit path: saved, then the loop ends
            break;
        }

        // Screenshots step a fixed 60 Hz so frame N shows the same moment on every machine;
        // so does a soak, so that its games play alike however fast the machine draws.
        auto now = Steady::now();
        double dt = shooting || soak ? 1.0 / 60 : std::min(std::chrono::duration<double>(now - last).count(), 0.1);
        last = now;
        if (bot) bot->beforeFrame(dt);
        e.runFrame(dt);
        if (shouldQuit(e)) break;  // the host's exit hand-shake ran its handler this frame
        if (frame == 1) phase("first_update");
        if (e.currentScene() != scene) {
            scene = e.currentScene();
            input.releaseAll();
            desktop.labelInteract();
            if (soak && scene == 0 &&
                soak->gameBoundary(std::chrono::duration<double>(Steady::now() - begun).count(),
                                   bot->wins() + bot->defeats(), bot->defeats(), err))
                return soak->report(err, bot->wins(), bot->defeats());
        }
        desktop.captureFor(window);
        if (auto* audio = e.findSystem<engine::AudioSystem>())
            if (engine::Camera* cam = engine::Camera::main(e))
                audio->device().setListener(cam->object().transform().position(), cam->object().transform().rotation());

        std::vector<engine::OverlayDraw> draws;
        if (overlay) {
            overlay->update(e.clock().realTime());
            draws = overlay->draws(size);
        }
        desktop.appendDraws(size, draws);
        renderer.drawFrame(window.width(), window.height(), &draws);
        const bool goOn = !hooks || !hooks->drawn || hooks->drawn(e, frame);
        if (frame == 1) {
            // Drawn means finished, not queued: the software rasteriser works behind the calls.
            renderer.finish();
            phase("first_draw");
            err << "grimby: first frame drawn after " << millis(Steady::now() - begun) << " ms\n";
            if (opts.profile) err << "STARTUP" << startup << "\n";
        }
        if (shooting && frame >= play.frames) {
            if (!renderer.writeScreenshot(play.screenshot, window.width(), window.height())) {
                err << "grimby: cannot write " << play.screenshot << "\n";
                return 1;
            }
            err << "grimby: wrote " << play.screenshot << " (" << window.width() << " x " << window.height()
                << ") after " << frame << " frames\n";
            break;
        }
        if (!goOn) break;
        window.swap();
        if (simulated && simulated->overlay().exitRequested) break;
    }
    return 0;
}

}  // namespace app
