/*
 * Builds a scene around one sdk::ADManager, so that a test can call the bridge directly or post
 * host messages to it, then read what reached the recording host and the log. makeBridge creates
 * the objects and sets the region without running a frame, startBridge adds the first frame, and
 * run steps further ones. Posted messages are handled during a frame, so the usual order is post,
 * step, check.
 */
#pragma once
// An engine with the bridge object as the start-up scene has it, a recording host, and frame
// stepping in real seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/RecordingHost.h"
#include "sdk/ADManager.h"
#include "sdk/SdkTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace sdktest {

inline const char* const kChildren[] = {"native", "nativeImg", "InsertTest", "bannerTest",
                                        "videoTest", "InsertVideo", "gameCenterDialog"};

class BridgeTest : public ::testing::Test {
protected:
    BridgeTest() : e(registered(types)), log(e.log()) { e.setHost(&host); }

    // Hands its argument back so that the registration can run inside the constructor's
    // initialiser list, before the engine is built on the registry.
    static engine::TypeRegistry& registered(engine::TypeRegistry& t) {
        engine::registerCoreTypes(t);
        engine::registerUiTypes(t);
        sdk::registerSdkTypes(t);
        return t;
    }

    // The bridge object with every child; `skip` leaves one placeholder out.
    sdk::ADManager& makeBridge(int channel, sdk::gnhw region = sdk::gnhw::CN, const std::string& skip = {}) {
        host.answer("getGGtype", channel);
        engine::SceneObject& root = e.createObject("ADManager");
        engine::SceneObject& canvas = e.createObject("Canvas_AD", &root);
        logo = &e.createObject("Image", &canvas);
        logo->setActive(false);
        engine::SceneObject& test = e.createObject("ADTest", &canvas);
        for (const char* name : kChildren)
            if (skip != name) e.createObject(name, &test);
        // Null when `skip` named this placeholder; the rectangle is then left out as well.
        if (engine::SceneObject* banner = test.find("bannerTest")) {
            auto& rect = banner->addComponent<engine::RectTransform>();
            rect.sizeDelta = {640, 100};
            rect.anchoredPosition = {320, 400};
        }
        sdk::ADManager& ad = root.addComponent<sdk::ADManager>();
        ad.Locale_area = region;
        return ad;
    }

    // Creation, first frame and one frame step of `dt`.
    sdk::ADManager& startBridge(int channel, sdk::gnhw region = sdk::gnhw::CN, float dt = 0.1f) {
        sdk::ADManager& ad = makeBridge(channel, region);
        e.runFrame(dt);
        return ad;
    }

    // Rounds to the nearest frame count, since a plain cast could lose a frame when the quotient
    // lands just under a whole number.
    void run(double seconds, double dt = 0.1) {
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) e.runFrame(dt);
    }

    std::vector<std::string> hostCalls(const std::string& method) const {
        std::vector<std::string> out;
        for (auto& c : host.calls())
            if (c.method == method) out.push_back(c.text());
        return out;
    }

    // Members are constructed in this order: the engine needs the filled registry, and the capture
    // needs the engine's log.
    engine::TypeRegistry types;
    engine::Engine e;
    engine::RecordingHost host;
    engine::LogCapture log;
    engine::SceneObject* logo = nullptr;
};

}  // namespace sdktest
