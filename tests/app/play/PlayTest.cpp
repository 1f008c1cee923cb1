// grimby play end to end in a small hidden window on the software renderer: pointer events
// routed through runPlay to the level's interface, and the screenshot it writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/Play.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ProcessStatics.h"

namespace fs = std::filesystem;
using engine::platform::InputEvent;

namespace {

// A folder of its own for the run's saves and pictures, gone afterwards.
struct PlayRun : ::testing::Test {
    fs::path dir;
    std::ostringstream err;

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        static const bool gl = [] {
            engine::platform::Window w;
            engine::platform::WindowOptions o;
            o.width = o.height = 16;
            o.hidden = true;
            std::string why;
            return w.open(o, &why);
        }();
        if (!gl) GTEST_SKIP() << "no GL context can be made";
        dir = fs::temp_directory_path() / ("grimby-play-test-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        support::resetProcessStatics();  // each run saves in its own folder
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    app::Options level() const {
        app::Options o;
        o.scene = 1;
        o.dataDir = (dir / "data").string();
        return o;
    }
};

// The screen rectangle (pixels, y up) of an interface object now.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    engine::Vec2 centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};
Box boxOf(engine::Engine& e, const char* path) {
    Box b;
    engine::SceneObject* o = e.findPath(path);
    auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) return b;
    auto c = rt->worldCorners();
    b.x0 = b.x1 = c[0].x;
    b.y0 = b.y1 = c[0].y;
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool active(engine::Engine& e, const char* path) {
    engine::SceneObject* o = e.findPath(path);
    return o && o->activeInHierarchy();
}

}  // namespace

// A tap is a pointer down in one frame and up in the next, where a person would put it.
TEST_F(PlayRun, APointerTapReachesTheButtonUnderIt) {
    struct Case {
        const char* what;
        bool onPlay;           // on the Play button, or on the panel beside it
        bool continueShown;    // the continue panel up afterwards
    };
    const Case cases[] = {
        {"on the Play button", true, true},
        {"beside it on the panel", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool beginUpBefore = false, continueUpBefore = true, continueUp = false, beginUp = true;
        app::PlayHooks hooks;
        hooks.events = [&](engine::Engine& e, int frame, std::vector<InputEvent>& events) {
            if (frame == 1) {
                beginUpBefore = active(e, "Canvas/BeginPanel");
                continueUpBefore = active(e, "Canvas/ContinuePanel");
            }
            if (frame != 3 && frame != 4) return;
            Box play = boxOf(e, "Canvas/BeginPanel/Play");
            InputEvent ev;
            ev.kind = frame == 3 ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            // Beside: as far below the button as it is high, still on the begin panel.
            ev.position = c.onPlay ? play.centre() : engine::Vec2(play.centre().x, play.y0 - (play.y1 - play.y0));
            events.push_back(ev);
        };
        hooks.drawn = [&](engine::Engine& e, int frame) {
            continueUp = active(e, "Canvas/ContinuePanel");
            beginUp = active(e, "Canvas/BeginPanel");
            return frame < 30;
        };
        std::vector<std::string> args = {"--size", "320x180", "--frames", "1000", "--screenshot", (dir / "unused.png").string()};
        ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
        EXPECT_TRUE(beginUpBefore);
        EXPECT_FALSE(continueUpBefore);
        EXPECT_EQ(continueUp, c.continueShown);
        EXPECT_EQ(beginUp, !c.continueShown);
    }
}

// The output opens beside the renderer's start but is in place before the first update, so
// the start-up scene's drone begins on it rather than on the silent stand-in.
TEST_F(PlayRun, TheFirstUpdatesSoundsPlayOnTheOpenedOutput) {
    std::string before, after;
    int voices = -1;
    app::PlayHooks hooks;
    hooks.events = [&](engine::Engine& e, int frame, std::vector<InputEvent>&) {
        if (auto* audio = e.findSystem<engine::AudioSystem>(); audio && frame == 1) before = audio->device().name();
    };
    hooks.drawn = [&](engine::Engine& e, int) {
        auto* audio = e.findSystem<engine::AudioSystem>();
        if (!audio) return false;
        after = audio->device().name();
        if (auto* mixer = dynamic_cast<engine::MixingAudioDevice*>(&audio->device())) voices = mixer->activeVoices();
        return false;
    };
    app::Options o = level();
    o.scene = 0;
    std::vector<std::string> args = {"--size", "320x180", "--frames", "1", "--screenshot", (dir / "unused.png").string()};
    ASSERT_EQ(app::runPlay(o, args, err, &hooks), 0) << err.str();
    EXPECT_EQ(before, "SDL");
    EXPECT_EQ(after, "SDL");
    EXPECT_EQ(voices, 1) << "the ambient drone";
}

TEST_F(PlayRun, TheScreenshotShowsTheBeginPanelsButtonAndTexts) {
    const int w = 480, h = 270;
    Box play, title;
    app::PlayHooks hooks;
    hooks.drawn = [&](engine::Engine& e, int) {
        play = boxOf(e, "Canvas/BeginPanel/Play");
        title = boxOf(e, "Canvas/BeginPanel/Hint");
        return true;
    };
    std::string shot = (dir / "begin.png").string();
    std::vector<std::string> args = {"--size", std::to_string(w) + "x" + std::to_string(h), "--frames", "3", "--screenshot", shot};
    ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
    EXPECT_NE(err.str().find("wrote " + shot), std::string::npos) << err.str();

    int iw = 0, ih = 0, n = 0;
    stbi_uc* px = stbi_load(shot.c_str(), &iw, &ih, &n, 4);
    ASSERT_NE(px, nullptr) << "the screenshot is a PNG";
    ASSERT_EQ(iw, w);
    ASSERT_EQ(ih, h);
    // Fractions of a box's pixels (y up, as the interface has it) that are red, and that are
    // light (letters: white, or white blended into the red at their edges).
    auto fractions = [&](const Box& b, double& red, double& bright) {
        int all = 0, r = 0, wh = 0;
        for (int y = int(b.y0) + 1; y < int(b.y1) - 1; ++y)
            for (int x = int(b.x0) + 1; x < int(b.x1) - 1; ++x) {
                if (x < 0 || y < 0 || x >= iw || y >= ih) continue;
                const stbi_uc* p = px + (size_t(ih - 1 - y) * size_t(iw) + size_t(x)) * 4;
                ++all;
                r += p[0] > 90 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
                wh += p[0] > 150 && p[1] > 140 && p[2] > 140;
            }
        red = all ? double(r) / all : 0;
        bright = all ? double(wh) / all : 0;
    };
    double red = 0, bright = 0;
    fractions(play, red, bright);
    EXPECT_GT(red, 0.4) << "the Play button is drawn red";
    EXPECT_GT(bright, 0.008) << "its label is drawn on it";
    EXPECT_LT(bright, 0.5) << "the label is letters, not a block";
    fractions(title, red, bright);
    EXPECT_GT(bright, 0.01) << "the hint is drawn";
    EXPECT_LT(bright, 0.6) << "the hint is letters, not a block";
    stbi_image_free(px);
}

// --script sets the moment up before drawing: what it does is there in the first drawn frame,
// and a script that cannot run ends play with its line and the runner's exit code. A failure
// reads as in `grimby sim`: "FAIL line N" after the run's lines on standard output.
TEST_F(PlayRun, AScriptRunsBeforeTheFirstDrawnFrame) {
    struct Case {
        const char* what;
        const char* script;   // null: no file at all
        int code;
        const char* says;
        bool continueUp;      // at the first drawn frame
    };
    const Case cases[] = {
        {"passes the begin panel", "click Canvas/BeginPanel/Play\nframes 2\n", 0, "first frame drawn", true},
        {"an expectation that fails", "frames 1\nexpect active Canvas/ContinuePanel true\n", 1, "FAIL line 2", false},
        {"an unknown command", "frames 1\nfly away\n", 2, "line 2", false},
        {"a missing file", nullptr, 2, "cannot read script", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        err.str("");
        fs::path file = dir / "moment.scn";
        fs::remove(file);
        if (c.script) {
            std::ofstream(file) << c.script;
        }
        int drawnFrames = 0;
        bool continueUp = false;
        app::PlayHooks hooks;
        hooks.drawn = [&](engine::Engine& e, int frame) {
            if (frame == 1) continueUp = active(e, "Canvas/ContinuePanel");
            ++drawnFrames;
            return false;
        };
        std::vector<std::string> args = {"--size", "160x90", "--script", file.string(), "--frames", "5", "--screenshot",
                                          (dir / "unused.png").string()};
        std::ostringstream out;
        std::streambuf* console = std::cout.rdbuf(out.rdbuf());
        const int code = app::runPlay(level(), args, err, &hooks);
        std::cout.rdbuf(console);
        EXPECT_EQ(code, c.code) << err.str();
        const std::string said = err.str() + out.str();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(drawnFrames, c.code == 0 ? 1 : 0);
        EXPECT_EQ(continueUp, c.continueUp);
    }
}

namespace {
// Past the start panels, into play, before anything is drawn.
// The game controller hides the controls on its first frame and sets the look sensitivity 2 s on.
const char* const kIntoPlay = "wait 2.1\nclick Canvas/BeginPanel/Play\nclick Canvas/ContinuePanel/Continue\nframes 30\n";

InputEvent keyEvent(const char* name, bool down) {
    InputEvent ev;
    ev.kind = InputEvent::Kind::Key;
    ev.key = name;
    ev.down = down;
    return ev;
}
}  // namespace

// The desktop's keys and window: Escape opens and closes the pause menu, closing the window
// asks first, and only a yes ends the run.
TEST_F(PlayRun, EscapeTogglesThePauseMenuAndQuittingAsksFirst) {
    fs::path file = dir / "play.scn";
    std::ofstream(file) << kIntoPlay;
    struct Step { int frame; std::vector<InputEvent> events; };
    InputEvent close;
    close.kind = InputEvent::Kind::Quit;
    const Step steps[] = {
        {3, {keyEvent("Escape", true), keyEvent("Escape", false)}},   // pause
        {6, {keyEvent("Escape", true), keyEvent("Escape", false)}},   // resume
        {9, {close}},                                                  // asks, pausing the game
        {12, {keyEvent("N", true), keyEvent("N", false)}},            // keeps playing (paused)
        {15, {close}},                                                 // asks again
        {18, {keyEvent("Y", true)}},                                  // quits
    };
    std::vector<bool> menuUp(40, false);
    int lastFrame = 0;
    app::PlayHooks hooks;
    hooks.events = [&](engine::Engine&, int frame, std::vector<InputEvent>& events) {
        for (const Step& s : steps)
            if (s.frame == frame) events.insert(events.end(), s.events.begin(), s.events.end());
    };
    hooks.drawn = [&](engine::Engine& e, int frame) {
        menuUp[size_t(frame)] = active(e, "Canvas/PauseMenu");
        lastFrame = frame;
        return frame < 30;
    };
    std::vector<std::string> args = {"--size", "320x180", "--script", file.string(), "--frames", "1000", "--screenshot",
                                      (dir / "unused.png").string()};
    ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
    EXPECT_FALSE(menuUp[2]);
    EXPECT_TRUE(menuUp[4]) << "Escape pauses";
    EXPECT_FALSE(menuUp[7]) << "and Escape resumes";
    EXPECT_TRUE(menuUp[10]) << "the question pauses the game beneath";
    EXPECT_TRUE(menuUp[13]) << "no: the run goes on";
    EXPECT_EQ(lastFrame, 17) << "yes ends the run at once";
}

// A termination signal (a logout, a shutdown, ^C) is not the window closing: nobody is there to
// answer the question, so the game saves and ends at once.
TEST_F(PlayRun, ATerminationSignalSavesAndEndsTheRunWithoutAsking) {
    fs::path file = dir / "play.scn";
    std::ofstream(file) << kIntoPlay;
    const fs::path save = dir / "data" / "playerstats.grimby";
    int lastFrame = 0;
    bool asked = false;
    app::PlayHooks hooks;
    hooks.events = [&](engine::Engine&, int frame, std::vector<InputEvent>&) {
        if (frame != 3) return;
        fs::remove(save);
        std::raise(SIGTERM);
    };
    hooks.drawn = [&](engine::Engine& e, int frame) {
        asked = asked || active(e, "Canvas/PauseMenu");
        lastFrame = frame;
        return frame < 30;
    };
    std::vector<std::string> args = {"--size", "320x180", "--script", file.string(), "--frames", "1000", "--screenshot",
                                     (dir / "unused.png").string()};
    ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
    EXPECT_EQ(lastFrame, 3) << "the frame after the signal ends the run";
    EXPECT_FALSE(asked) << "no question, no pause menu";
    EXPECT_TRUE(fs::exists(save)) << "the progress was saved before the game ended";
}

// The mouse looks with no button held while the game is played, and only then: with the pause
// menu up it is a pointer again.
TEST_F(PlayRun, TheMouseLooksWithoutAButtonOnlyWhilePlaying) {
    struct Case { const char* what; const char* script; bool turns; const char* panel; };
    const std::string paused = std::string(kIntoPlay) + "click Canvas/Controls/Pause\nframes 2\n";
    const Case cases[] = {
        {"playing", kIntoPlay, true, nullptr},
        {"paused", paused.c_str(), false, nullptr},
        // A panel with buttons shown over the controls, which leaves the look pad up.
        {"a panel over the controls", kIntoPlay, false, "Canvas/GotKeyBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = dir / "look.scn";
        std::ofstream(file) << c.script;
        float yawBefore = 0, yawAfter = 0;
        app::PlayHooks hooks;
        hooks.events = [&](engine::Engine& e, int frame, std::vector<InputEvent>& events) {
            if (frame == 1 && c.panel) e.findPath(c.panel)->setActive(true);
            if (frame < 3 || frame > 12) return;
            InputEvent ev;
            ev.kind = InputEvent::Kind::PointerMove;
            ev.position = {200, 90};
            ev.motion = {20, 0};
            events.push_back(ev);
        };
        hooks.drawn = [&](engine::Engine& e, int frame) {
            engine::SceneObject* player = e.findPath("Player");
            float yaw = player ? player->transform().eulerAngles().y : 0;
            if (frame == 2) yawBefore = yaw;
            yawAfter = yaw;
            return frame < 25;
        };
        std::vector<std::string> args = {"--size", "320x180", "--script", file.string(), "--frames", "1000",
                                          "--screenshot", (dir / "unused.png").string()};
        ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
        const float turned = std::abs(yawAfter - yawBefore);
        if (c.turns) EXPECT_GT(turned, 1.0f);
        else EXPECT_LT(turned, 1e-3f);
    }
}

TEST_F(PlayRun, TheInteractButtonSaysEOnTheDesktop) {
    std::string label;
    app::PlayHooks hooks;
    hooks.drawn = [&](engine::Engine& e, int) {
        engine::SceneObject* key = e.findPath("Canvas/Controls/Interact/Key");
        auto* t = key ? key->getComponent<engine::Text>() : nullptr;
        if (t) label = t->text;
        return false;
    };
    std::vector<std::string> args = {"--size", "160x90", "--frames", "5", "--screenshot", (dir / "unused.png").string()};
    ASSERT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
    EXPECT_EQ(label, "E");
}

// Grimby as the player sees him on the real level: his eyes show in the dark from afar, and
// close up in the flashlight he is lit like the walls, not bleached white. Each moment is drawn
// with him and without him (his visual switched off), held still by the pause menu.
TEST_F(PlayRun, GrimbysEyesShowFromAfarAndTheFlashlightDoesNotBleachHim) {
    const int w = 640, h = 360;
    struct Shot { int glowing = 0, white = 0; double centre = 0; };
    auto take = [&](float distance, bool withHim) {
        fs::path file = dir / "grimby.scn";
        std::ofstream(file) << "click Canvas/BeginPanel/Play\nclick Canvas/ContinuePanel/Continue\nframes 30\n"
                               "goto @Interactable#1 1.5\ntap EKey\nframes 3\nclick Canvas/GotKeyBox/Close\n"
                               "call @PauseManager PauseGame\ngoto Grimby "
                            << distance << "\nframes 2\n";
        app::PlayHooks hooks;
        hooks.events = [&](engine::Engine& e, int frame, std::vector<InputEvent>&) {
            if (frame == 1 && !withHim) e.findPath("Grimby/Visual")->setActive(false);
        };
        std::string shot = (dir / "grimby.png").string();
        std::vector<std::string> args = {"--size", std::to_string(w) + "x" + std::to_string(h), "--script",
                                          file.string(), "--frames", "3", "--screenshot", shot};
        Shot s;
        EXPECT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
        int iw = 0, ih = 0, n = 0;
        stbi_uc* px = stbi_load(shot.c_str(), &iw, &ih, &n, 4);
        if (!px) return s;
        long sum = 0, count = 0;
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x) {
                const stbi_uc* p = px + (size_t(y) * size_t(iw) + size_t(x)) * 4;
                s.glowing += p[0] > 170 && p[1] > 140 && p[2] < p[0] * 0.8;  // pale yellow
                const bool centre = x > iw * 0.4 && x < iw * 0.6 && y > ih * 0.3 && y < ih * 0.7;
                s.white += centre && p[0] > 200 && p[1] > 200 && p[2] > 200;
                if (centre) sum += p[0] + p[1] + p[2], ++count;
            }
        s.centre = count ? double(sum) / (3.0 * count) : 0;
        stbi_image_free(px);
        return s;
    };
    const Shot far = take(7, true), farWithout = take(7, false);
    EXPECT_GT(far.glowing, farWithout.glowing + 3) << "his eyes, 7 m off in the dark";
    const Shot near = take(1.6f, true), nearWithout = take(1.6f, false);
    EXPECT_NE(near.centre, nearWithout.centre) << "he stands in the middle of the view";
    EXPECT_GT(near.centre, 12) << "the flashlight shows him";
    EXPECT_EQ(near.white, 0) << "and does not wash him out";
}

// Moonlight through a boarded window: in the hall, with the flashlight off, the gaps between the
// boards show a faint blue no lamp of the house casts; a wall without a window shows none.
TEST_F(PlayRun, MoonlightShowsBetweenTheBoardsOfAWindow) {
    auto blueAt = [&](const char* target) {
        fs::path file = dir / "window.scn";
        std::ofstream(file) << "click Canvas/BeginPanel/Play\nclick Canvas/ContinuePanel/Continue\nframes 30\n"
                               "click Canvas/Controls/Flashlight\nframes 2\ngoto "
                            << target << " 4\nframes 2\n";
        std::string shot = (dir / "window.png").string();
        std::vector<std::string> args = {"--size", "320x180", "--script", file.string(), "--frames", "3", "--screenshot", shot};
        EXPECT_EQ(app::runPlay(level(), args, err, nullptr), 0) << err.str();
        int iw = 0, ih = 0, n = 0, blue = 0;
        stbi_uc* px = stbi_load(shot.c_str(), &iw, &ih, &n, 4);
        if (!px) return -1;
        for (int i = 0; i < iw * ih; ++i) {
            const stbi_uc* p = px + size_t(i) * 4;
            blue += p[2] >= 70 && p[2] > p[0] * 1.5 && p[2] > p[1] * 1.2;
        }
        stbi_image_free(px);
        return blue;
    };
    // The bench stands under the south wall, 2.5 m from its window; the coat stand in the corner
    // of the two walls that have none.
    const int window = blueAt("House/Furniture/Hall_bench_0");
    const int wall = blueAt("House/Furniture/Hall_coat_stand_1");
    EXPECT_GT(window, 320 * 180 / 200) << "the gaps glow";
    EXPECT_LT(wall, window / 10) << "and only the window does";
}

// Each key, 6 m off in the flashlight's cone, shows: the same view with the key taken away
// differs from it plainly at a handful of pixels at least (its brass and glint, and the faint
// glow it casts on what it lies on).
TEST_F(PlayRun, EveryKeyShowsInTheFlashlightFrom6Metres) {
    const int w = 640, h = 360;
    auto shoot = [&](int key, bool withKey) {
        const std::string path = "Keys/Key" + std::to_string(key);
        fs::path file = dir / "key.scn";
        std::ofstream(file) << "click Canvas/BeginPanel/Play\nclick Canvas/ContinuePanel/Continue\nframes 30\ngoto " << path
                            << " 6\nframes 30\n";
        app::PlayHooks hooks;
        hooks.events = [&](engine::Engine& e, int frame, std::vector<InputEvent>&) {
            if (frame == 1 && !withKey) e.findPath(path)->setActive(false);
        };
        std::string shot = (dir / "key.png").string();
        std::vector<std::string> args = {"--size", std::to_string(w) + "x" + std::to_string(h), "--script",
                                          file.string(), "--frames", "3", "--screenshot", shot};
        EXPECT_EQ(app::runPlay(level(), args, err, &hooks), 0) << err.str();
        int iw = 0, ih = 0, n = 0;
        stbi_uc* px = stbi_load(shot.c_str(), &iw, &ih, &n, 4);
        std::vector<int> lum;
        if (!px) return lum;
        for (int i = 0; i < iw * ih; ++i) lum.push_back(px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]);
        stbi_image_free(px);
        return lum;
    };
    for (int key = 1; key <= 6; ++key) {
        SCOPED_TRACE(key);
        const std::vector<int> with = shoot(key, true), without = shoot(key, false);
        ASSERT_EQ(with.size(), without.size());
        ASSERT_FALSE(with.empty());
        int plain = 0;
        for (size_t i = 0; i < with.size(); ++i) plain += with[i] - without[i] > 90;
        EXPECT_GE(plain, 8) << "the key's pixels that stand out";
    }
}
