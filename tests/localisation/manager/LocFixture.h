/*
 * Gives a test an engine on a throwaway data folder, stepped frame by frame while its log is
 * captured. Setup goes from folder and type registry to the engine, then to the host and UI
 * systems; the process-wide reset comes last, before a test creates objects. A test calls start(),
 * or bridge() and manager() separately, adds its own objects, sets their fields and only then runs
 * a frame, since component hooks run in frames and not at creation. Results are read from the
 * objects and the captured log.
 */
#pragma once
// An engine with the real content folders, a recording host, the ad bridge as the start-up
// scene has it and the language manager; shared by the localisation and ad-widget tests.
// Process-wide state of the parts under test starts afresh in every test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/CoreTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/host/RecordingHost.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "localisation/FileManager.h"
#include "localisation/LanguageManager.h"
#include "localisation/LocTypes.h"
#include "sdk/ADManager.h"
#include "sdk/InertEnable.h"
#include "sdk/LanguageWidgetTypes.h"
#include "sdk/Native_Selfad.h"
#include "sdk/SDKPlatformManager.h"
#include "sdk/SdkTypes.h"
#include "sdk/guoneishow.h"
#include "tests/support/ProcessStatics.h"

namespace loctest {

namespace fs = std::filesystem;

inline std::string contentDir() {
    const char* env = std::getenv("GRIMBY_CONTENT");
    // An unset and an empty variable both fall back to "content", which is relative to the working
    // directory.
    return env && *env ? env : "content";
}

// A fresh folder for one test, removed afterwards.
class ScratchDir {
public:
    // Needs a running test, as the folder is named after it. The process id keeps test programs
    // running side by side apart.
    explicit ScratchDir(const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / ("grimby_" + tag + "_" + std::to_string(::getpid()) + "_" + name);
        // A process id can come round again, so leftovers of an earlier run are cleared first.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // The error code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

class LocWorld : public ::testing::Test {
protected:
    // The type registry is filled inside the initialiser of the engine, so the types are known
    // before it is constructed.
    LocWorld() : data("data"), e(registered(types), config(data.str())), log(e.log()) {
        e.setHost(&host);
        engine::addUiSystems(e);
        support::resetProcessStatics();
    }

    static engine::TypeRegistry& registered(engine::TypeRegistry& t) {
        engine::registerCoreTypes(t);
        engine::registerUiTypes(t);
        sdk::registerSdkTypes(t);
        sdk::registerSdkPlatformTypes(t);
        sdk::registerSdkLanguageTypes(t);
        loc::registerLocTypes(t);
        return t;
    }
    static engine::EngineConfig config(const std::string& dataDir) {
        engine::EngineConfig c;
        c.contentDir = contentDir();
        c.dataDir = dataDir;
        c.streamingAssetsDir = dataDir + "/streaming";
        return c;
    }

    // The bridge object with every child it looks for; created live, hooks from the next frame.
    sdk::ADManager& bridge(int channel, sdk::gnhw region = sdk::gnhw::CN) {
        // The answer is set before the component exists, so it is in place when the hooks run.
        host.answer("getGGtype", channel);
        engine::SceneObject& root = e.createObject("ADManager");
        engine::SceneObject& canvas = e.createObject("Canvas_AD", &root);
        e.createObject("Image", &canvas).setActive(false);
        engine::SceneObject& test = e.createObject("ADTest", &canvas);
        for (const char* name : {"native", "nativeImg", "InsertTest", "bannerTest", "videoTest", "InsertVideo",
                                 "gameCenterDialog"})
            e.createObject(name, &test).addComponent<engine::RectTransform>();
        test.setActive(false);
        auto& ad = root.addComponent<sdk::ADManager>();
        ad.Locale_area = region;
        return ad;
    }
    loc::LanguageManager& manager(bool isChinese = false) {
        auto& m = e.createObject("LanguageManager").addComponent<loc::LanguageManager>();
        m.isChinese = isChinese;
        return m;
    }

    // Bridge and manager, created and past their first frame.
    void start(bool domestic, bool isChinese = false, int channel = 2) {
        ad = &bridge(channel, domestic ? sdk::gnhw::CN : sdk::gnhw::EN);
        lm = &manager(isChinese);
        e.runFrame(1.0 / 60);
    }

    void run(double seconds, double dt = 1.0 / 60) {
        // Rounded, not truncated: a quotient such as 5.9999 still gives 6 frames.
        for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) e.runFrame(dt);
    }

    engine::Text& text(engine::SceneObject& parent, const std::string& name, const std::string& value) {
        auto& t = e.createObject(name, &parent).addComponent<engine::Text>();
        t.text = value;
        return t;
    }

    int errors() const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == engine::LogLevel::Error;
        return n;
    }
    bool errorContaining(const std::string& part) const {
        for (auto& l : log.lines())
            if (l.level == engine::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Declaration order matters: the engine's initialiser uses the folder and the registry, and
    // the capture needs the engine's log. The folder, declared first, is removed after the engine
    // is gone.
    ScratchDir data;
    engine::TypeRegistry types;
    engine::Engine e;
    engine::RecordingHost host;
    engine::LogCapture log;
    // Both stay null until start() fills them; bridge() and manager() only return references.
    sdk::ADManager* ad = nullptr;
    loc::LanguageManager* lm = nullptr;
};

}  // namespace loctest
