// The desktop test's window into the running game: natives of the test's class
// com.game.common.ShellProbe. Counters are read at once; questions about the game are answered
// on the game thread after its next frame, so they never race it. Built into the desktop
// library only.
#include <jni.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "GameShell.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/host/HostBridge.h"
#include "engine/host/jni/JniString.h"
#include "engine/render/UiLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/FirstLaunchCheck.h"
#include "game/flow/PauseManager.h"
#include "game/progress/StaticNameController.h"
#include "sdk/InertEnable.h"
#include "sdk/guoneishow.h"

namespace {

struct Questions {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<std::string> question;
    std::optional<std::string> answer;
};

Questions& questions() {
    static Questions q;
    return q;
}

std::string answer(engine::Engine& e, const std::string& q) {
    std::istringstream in(q);
    std::string what;
    in >> what;
    std::string rest;
    std::getline(in >> std::ws, rest);
    char buf[160];
    if (what == "scene") return std::to_string(e.currentScene());
    if (what == "player") {
        // Where the body stands and where the camera looks, yaw and pitch in degrees.
        engine::Component* body = nullptr;
        for (engine::Component* c : e.findByTypeName("Trevant")) body = c;
        engine::Camera* cam = engine::Camera::main(e);
        if (!body || !cam) return "none";
        const engine::Vec3 p = body->object().transform().position();
        const engine::Vec3 f = cam->object().transform().rotation() * engine::Vec3(0, 0, 1);
        const double yaw = std::atan2(f.x, f.z) * 180 / M_PI;
        const double pitch = std::asin(std::fmax(-1.0, std::fmin(1.0, double(f.y)))) * 180 / M_PI;
        std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.3f %.3f", p.x, p.y, p.z, yaw, pitch);
        return buf;
    }
    if (what == "active") {
        engine::SceneObject* o = e.findPath(rest);
        return o ? (o->activeInHierarchy() ? "true" : "false") : "none";
    }
    if (what == "centre") {
        // The centre of an interface object in the platform's touch pixels (origin top-left).
        engine::SceneObject* o = e.findPath(rest);
        if (!o) return "none";
        auto corners = engine::RectTransform::ensure(*o).worldCorners();
        const engine::Vec2 screen = engine::screenSizeOf(e);
        std::snprintf(buf, sizeof buf, "%.1f %.1f", (corners[0].x + corners[2].x) / 2,
                      screen.y - (corners[0].y + corners[2].y) / 2);
        return buf;
    }
    if (what == "hit") {
        // "hit X Y": the topmost interface object under that touch point (origin top-left).
        std::istringstream r(rest);
        float x = 0, y = 0;
        r >> x >> y;
        engine::SceneObject* o = engine::topmostUiObjectAt(e, {x, engine::screenSizeOf(e).y - y});
        return o ? o->path() : "none";
    }
    if (what == "field") {
        // "field Type name": the first component of that type, as text.
        std::istringstream r(rest);
        std::string type, name;
        r >> type >> name;
        for (engine::Component* c : e.findByTypeName(type))
            if (const engine::FieldInfo* f = c->type().field(name)) return f->text(c);
        return "none";
    }
    if (what == "set") {
        // "set Type name value": a registered field of the first component of that type.
        std::istringstream r(rest);
        std::string type, name, value;
        r >> type >> name;
        std::getline(r >> std::ws, value);
        for (engine::Component* c : e.findByTypeName(type))
            if (const engine::FieldInfo* f = c->type().field(name)) return f->parse(c, value) ? "ok" : "refused";
        return "none";
    }
    if (what == "statics") {
        // The process-wide state a new game in the same process puts back or keeps.
        using game::StaticNameController;
        std::snprintf(buf, sizeof buf,
                      "dead=%d victory=%d dev=%d enemy=%d bright=%d post=%d splash=%d sens=%.2f intime=%d hasshow=%d",
                      game::PauseManager::isDead, game::PauseManager::isVictory, StaticNameController::DEV,
                      StaticNameController::ENEMYEXISTS, StaticNameController::BRIGHTNESSHACK,
                      StaticNameController::POSTPROCESS, StaticNameController::SHOWSPLASH,
                      double(StaticNameController::SENS), sdk::InertEnable::intime, sdk::guoneishow::hasshow);
        return buf;
    }
    if (what == "spoil") {
        // What a game may leave behind: an outcome, the developer switches, another sensitivity.
        using game::StaticNameController;
        game::PauseManager::isDead = game::PauseManager::isVictory = true;
        StaticNameController::DEV = StaticNameController::BRIGHTNESSHACK = StaticNameController::POSTPROCESS = true;
        StaticNameController::SHOWSPLASH = true;
        StaticNameController::ENEMYEXISTS = false;
        StaticNameController::SENS = 1;
        return "ok";
    }
    if (what == "hostcall") {
        // "hostcall method|i:1|s:text": a host call as the game makes it, on the class the
        // scene's ADManager names.
        std::vector<std::string> parts;
        for (size_t start = 0;;) {
            const size_t bar = rest.find('|', start);
            parts.push_back(rest.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        std::vector<engine::HostValue> args;
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].rfind("i:", 0) == 0) args.emplace_back(std::in_place_index<0>, std::stoi(parts[i].substr(2)));
            else args.emplace_back(std::in_place_index<1>, parts[i].substr(2));
        }
        std::string hostClass;
        for (engine::Component* c : e.findByTypeName("ADManager"))
            if (const engine::FieldInfo* f = c->type().field("calssl")) hostClass = f->text(c);
        try {
            e.host().callStatic(hostClass, parts[0], args);
            return "ok";
        } catch (const std::exception& x) {
            return x.what();
        }
    }
    return "unknown question";
}

const bool installed = [] {
    shell::GameShell::instance().setFrameObserver([](engine::Engine& e) {
        Questions& q = questions();
        std::lock_guard lock(q.mutex);
        if (!q.question) return;
        q.answer = answer(e, *q.question);
        q.question.reset();
        q.answered.notify_all();
    });
    return true;
}();

}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_com_game_common_ShellProbe_counter(JNIEnv* env, jclass, jstring name) {
    const std::string n = engine::fromJavaString(env, name);
    const shell::ShellCounters& c = shell::GameShell::instance().counters();
    if (n == "frames") return c.frames;
    if (n == "wakeups") return c.wakeups;
    if (n == "games") return c.games;
    if (n == "surfacesLost") return c.surfacesLost;
    return -1;
}

// Null when no frame ran within five seconds (a paused or stopped game).
extern "C" JNIEXPORT jstring JNICALL Java_com_game_common_ShellProbe_query(JNIEnv* env, jclass, jstring question) {
    Questions& q = questions();
    std::unique_lock lock(q.mutex);
    q.answer.reset();
    q.question = engine::fromJavaString(env, question);
    if (!q.answered.wait_for(lock, std::chrono::seconds(5), [&] { return q.answer.has_value(); })) {
        q.question.reset();
        return nullptr;
    }
    std::string a = std::move(*q.answer);
    q.answer.reset();
    return engine::newJavaString(env, a);
}
