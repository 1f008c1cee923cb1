/*
 * Plays a scenario script against a headless game and turns what happens into numbered, searchable
 * output. runSim builds the game, routes its log and host calls into a SimContext, starts the
 * scene and hands over to runScript. Lines wait in a pending list until flush prints them and
 * records them with the running command's line, so expectations see nothing that has not been
 * flushed. Frames, waits and address lookups all go through the same context.
 */
#include "app/Sim.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/ScenarioRunner.h"
#include "engine/core/FileIO.h"
#include "engine/core/Text.h"

namespace app {

// lines_, origins_ and claimed_ grow together here, so one index describes the same output line in
// all three. Each line is printed before it is moved away.
void SimContext::flush() {
    for (auto& l : pending_) {
        out_ << l << '\n';
        lines_.push_back(std::move(l));
        origins_.push_back(commandLine);
        claimed_.push_back(false);
    }
    pending_.clear();
}

bool isErrorLine(const std::string& line) { return line.rfind("E ", 0) == 0; }

// An error line can be claimed once: a second claim returns false, so two identical errors need
// two expectations. An index past the end or a line of another kind also gives false.
bool SimContext::claimError(size_t index) {
    if (index >= lines_.size() || claimed_[index] || !isErrorLine(lines_[index])) return false;
    claimed_[index] = true;
    return true;
}

// Returns the oldest unclaimed error with its command line; lines still pending are not
// considered.
std::optional<SimContext::Stray> SimContext::firstUnclaimedError() const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (isErrorLine(lines_[i]) && !claimed_[i]) return Stray{origins_[i], lines_[i]};
    return std::nullopt;
}

void SimContext::runFrames(long long n) {
    for (long long i = 0; i < n; ++i) {
        // Hooks run ahead of the frame, so input they set is there for it. A count of zero or less
        // runs nothing.
        for (auto& hook : beforeFrame) hook();
        engine.runFrame(dt);
        flush();
    }
}

void SimContext::runFor(double seconds, int line) {
    if (seconds <= 0) return;
    // At the default dt the limit is 1e7 / 60, about 166,667 seconds.
    if (seconds / dt > kMaxWaitFrames)
        throw ScriptError(line, "wait: " + engine::toText(float(seconds)) + " s at dt " + engine::toText(float(dt)) +
                                    " s is more than " + std::to_string(long(kMaxWaitFrames)) + " frames");
    // The slack absorbs rounding: sixty steps of 1/60 may sum to just under 1, and without it a
    // one-second wait could run a 61st frame.
    double until = engine.clock().realTime() + seconds - 1e-9;
    while (engine.clock().realTime() < until) {
        const double before = engine.clock().realTime();
        runFrames(1);
        if (!(engine.clock().realTime() > before))
            throw ScriptError(line, "wait: dt " + engine::toText(float(dt)) + " s does not move the clock");
    }
}

// "@Door#2" gives type "Door" and nth 2, which picks all[1]; without "#" the first is taken. A
// path leaves component null, which tells callers to search the object's components.
SimContext::Target SimContext::resolve(const std::string& address, int line) const {
    Target t;
    if (!address.empty() && address[0] == '@') {
        std::string type = address.substr(1);
        int nth = 1;
        if (size_t hash = type.find('#'); hash != std::string::npos) {
            if (!engine::parseInt(type.substr(hash + 1), nth) || nth < 1)
                throw ScriptError(line, "\"" + address + "\": the number after # counts from 1");
            type = type.substr(0, hash);
        }
        if (!engine.types().find(type)) throw ScriptError(line, "\"" + type + "\" is not a component type");
        auto all = engine.findByTypeName(type);
        if (int(all.size()) < nth)
            throw ScriptError(line, "no " + (nth > 1 ? std::to_string(nth) + "th " : std::string()) + type + " in the scene");
        t.component = all[size_t(nth - 1)];
        t.object = &t.component->object();
        return t;
    }
    t.object = engine.findPath(address);
    if (!t.object) throw ScriptError(line, "no object at \"" + address + "\"");
    return t;
}

namespace {

// Prints every host call, then hands it on.
class PrintingHost : public engine::HostBridge {
public:
    PrintingHost(std::unique_ptr<engine::HostBridge> inner, SimContext& sim) : inner_(std::move(inner)), sim_(sim) {}
    // Printed before the inner call, so output that call causes comes after its "H" line. The
    // class is passed on but not printed.
    void callStatic(const std::string& cls, const std::string& method, const std::vector<engine::HostValue>& args) override {
        sim_.emit("H " + engine::hostCallText(method, args));
        inner_->callStatic(cls, method, args);
    }
    int callActivityInt(const std::string& method) override {
        sim_.emit("H " + method);
        return inner_->callActivityInt(method);
    }

private:
    std::unique_ptr<engine::HostBridge> inner_;
    SimContext& sim_;
};

// A new, empty data folder whose name depends only on the script, so output is repeatable.
std::string freshDataDir(const std::string& scriptPath, std::uint64_t seed) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string abs = fs::absolute(scriptPath, ec).string();
    auto h = std::hash<std::string>{}(abs);
    fs::path dir = fs::temp_directory_path(ec) / ("grimby-sim-" + std::to_string(h % 1000000007ULL) + "-" + std::to_string(seed));
    // Clears what an earlier run with the same script and seed left behind.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir.string();
}

}  // namespace

int runSim(const std::string& scriptPath, const Options& options, std::ostream& out, std::ostream& err) {
    auto script = loadScript(scriptPath, err);
    if (!script) return 2;

    Options opts = options;
    // Only a folder made here is deleted at the end; one given by the caller stays.
    bool ownData = opts.dataDir.empty();
    if (ownData) opts.dataDir = freshDataDir(scriptPath, opts.seed);
    if (std::string why; !prepareDataFolder(opts.dataDir, why)) {
        err << "grimby: " << why << "\n";
        return 2;
    }

    int code = 0;
    opts.decodePicturesAtLoad = false;
    {
        // The enclosing block destroys the game before its data folder is removed below.
        GameSetup game(opts);
        SimContext sim(game.engine(), out);
        game.setHost(std::make_unique<PrintingHost>(makeSimulatedHost(game.engine(), opts), sim));
        // Added before start(), so messages from loading the scene are kept. Every level other
        // than Error is printed as "I".
        game.engine().log().addSink([&sim](engine::LogLevel level, std::string_view line) {
            sim.emit(std::string(level == engine::LogLevel::Error ? "E " : "I ") + std::string(line));
        });
        game.engine().profile().setEnabled(opts.profile);
        if (game.start()) {
            // commandLine is still 0 here, which marks these lines as coming from the start scene.
            sim.flush();
            code = runScript(sim, *script, scriptPath, out, err, ErrorLines::MustBeClaimed);
            if (opts.profile) err << game.engine().profile().report();
        } else {
            sim.flush();
            err << "the start scene " << opts.scene << " could not be loaded\n";
            code = 2;
        }
    }
    if (ownData) {
        std::error_code ec;
        std::filesystem::remove_all(opts.dataDir, ec);
    }
    return code;
}

}  // namespace app
