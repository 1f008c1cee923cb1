#pragma once
// The game inside the activity. The activity's calls arrive on the platform's UI thread; the
// game runs on a thread of its own and takes what they hand over between frames:
//
//   create   a new game when none runs (after a finished one too, from the process-start
//            state: app/NewGame.h); an activity recreated while its game runs takes that
//            game over
//   surface  a window to draw on, or none; without one, or while paused, the game thread
//            sleeps: no frames, no CPU
//   touch    pointer events for the game's pointer routing
//   pause    the game goes to the background (pause menu, save) before this returns
//   resume   frames go on
//   destroy  finishing: the game ends and its thread is gone before this returns
//
// A game that quits by itself (the publisher's exit dialog) finishes its activity.
//
// One game at a time, in a process-wide instance (the VM calls natives without context).
#include <jni.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TouchInput.h"

namespace engine {
class Engine;
}

namespace shell {

class NativeWindow;

// Counters anyone may read at any time, e.g. to tell that a paused game draws nothing.
struct ShellCounters {
    std::atomic<long> frames{0};    // frames run by the current game
    std::atomic<long> wakeups{0};   // times the game thread woke up from a wait, all games
    std::atomic<long> games{0};     // games started in this process
    std::atomic<long> surfacesLost{0};
};

class GameShell {
public:
    static GameShell& instance();

    void create(JNIEnv* env, jobject activity, std::string contentDir, std::string dataDir);
    // Null: the window is going away; returns once the game thread has let go of the old one.
    void setWindow(std::unique_ptr<NativeWindow> window);
    void touch(std::vector<PointerEvent> events);
    void resume();
    void pause();
    void destroy(bool finishing);

    const ShellCounters& counters() const { return counters_; }
    // Runs on the game thread after every frame, with the game's engine (for the desktop test
    // build; the phone sets none).
    using FrameObserver = std::function<void(engine::Engine&)>;
    void setFrameObserver(FrameObserver observer);

private:
    struct Shared;
    GameShell();
    ~GameShell();
    void run(std::string contentDir, std::string dataDir);
    void stopGame();
    // On the game thread: the game quit by itself (the host's exit hand-shake).
    void finishActivity();

    std::unique_ptr<Shared> shared_;
    std::thread thread_;
    ShellCounters counters_;
};

}  // namespace shell
