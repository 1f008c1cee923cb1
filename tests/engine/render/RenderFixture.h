#pragma once
// An engine with the core, interface and render types over the game's content, and (for the
// drawing tests) a hidden window with a GL context and a renderer at a small size.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

inline std::string contentDir() {
    const char* c = std::getenv("GRIMBY_CONTENT");
    return c ? c : "content";
}

struct RenderWorld {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Engine> e;
    RenderWorld() {
        engine::registerCoreTypes(types);
        engine::registerUiTypes(types);
        engine::registerRenderTypes(types);
        engine::EngineConfig cfg;
        cfg.contentDir = contentDir();
        e = std::make_unique<engine::Engine>(types, cfg);
        engine::addUiSystems(*e);
    }
    void load(const std::string& json) {
        engine::SceneLoader loader(*e);
        engine::StagedScene s = loader.readText(json, "fixture");
        loader.goLive(s);
        e->runFrame(1.0 / 60);
    }
};

// A picture read back from the window: RGBA rows top to bottom.
struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    // Mean brightness (0..255) of a rectangle given in fractions of the frame, y down.
    double brightness(double x0, double y0, double x1, double y1) const {
        double sum = 0;
        int n = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x) {
                const std::uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? sum / n : 0;
    }
    int countWhere(bool (*pred)(const std::uint8_t*)) const {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) n += pred(&px[i]) ? 1 : 0;
        return n;
    }
};

// One window per test program (contexts are slow to make on a software renderer).
class GlContext {
public:
    static GlContext& get(bool es) {
        static GlContext core(false), gles(true);
        return es ? gles : core;
    }
    bool ok() const { return ok_; }
    const std::string& why() const { return why_; }
    engine::platform::Window& window() { return window_; }

private:
    explicit GlContext(bool es) {
        engine::platform::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.es = es;
        o.hidden = true;
        o.vsync = false;
        ok_ = window_.open(o, &why_) && window_.isEs() == es;
        if (window_.isOpen() && window_.isEs() != es) why_ = "the context made was not of the kind asked for";
    }
    engine::platform::Window window_;
    bool ok_ = false;
    std::string why_;

public:
    static constexpr int kWidth = 160, kHeight = 96;
};

#define REQUIRE_GL(ctx)                                                          \
    if (!(ctx).ok()) GTEST_SKIP() << "no GL context can be made: " << (ctx).why()

// Draws the world's frame with a renderer made for it and reads it back.
inline Frame draw(RenderWorld& w, bool es, const std::vector<engine::OverlayDraw>* overlays = nullptr) {
    GlContext& ctx = GlContext::get(es);
    ctx.window().makeCurrent();
    Frame f;
    f.w = ctx.window().width();
    f.h = ctx.window().height();
    if (auto* ui = w.e->findSystem<engine::UiSystem>()) ui->screenSize = engine::Vec2(float(f.w), float(f.h));
    engine::gl::Renderer r(*w.e);
    std::string why;
    EXPECT_TRUE(r.init(&engine::platform::Window::procAddress, ctx.window().isEs(), &why)) << why;
    w.e->runFrame(1.0 / 60);
    r.drawFrame(f.w, f.h, overlays);
    f.px = r.readPixels(f.w, f.h);
    // GRIMBY_TEST_SHOTS=DIR keeps every frame drawn, to look at when a check fails.
    if (const char* dir = std::getenv("GRIMBY_TEST_SHOTS")) {
        static int n = 0;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        engine::gl::writePng(std::string(dir) + "/" + name + "_" + std::to_string(n++) + ".png",
                             f.w, f.h, f.px);
    }
    return f;
}
