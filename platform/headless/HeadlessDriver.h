// HeadlessDriver: boots the whole game with no window on a virtual clock of exactly 1/60 s a
// frame, feeds it touches and keys in design units, and reports what a player would see and
// hear as JSON. The scenario runner and the game's tests both drive the game through it. One
// driver at a time per process (the engine's services are process-wide); game thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/render/Renderer.h"
#include "platform/session/HostSession.h"

class SimulatedAdNetwork;

namespace pd {
enum class TouchPhase;
struct RenderStats;
class Autoplay;
class SessionRecorder;
class Renderer;
class Scene;
}  // namespace pd

/// The worst of every frame run since boot (or since resetFrameWatch): the longest frame in
/// wall-clock time (with the touches and keys handled before it), the most draw calls, the
/// most texture memory and the highest overdraw, each with the screen that ran it. Benchmarks and the runner read it to
/// report a whole play-through.
struct FrameWatch {
    double worstFrameMs = 0.0;   // the launch's first frame and start() jumps left out
    double launchFrameMs = 0.0;  // the launch's first frame (the splash built cold)
    std::string worstFrameScene;
    double worstJumpMs = 0.0;  // the longest frame that a start() jump ran
    // The longest frame that changed scene: one whose touches, timers or transitions asked
    // for a new scene or put it on, and every frame of a transition (the incoming scene's
    // first draw, the old one freed at its end).
    double worstChangeMs = 0.0;
    std::string worstChangeScene;
    size_t maxDrawCalls = 0;
    std::string maxDrawCallsScene;
    std::vector<pd::DrawRun> maxDrawCallsRuns;  // that frame's draw calls, when runs are recorded
    size_t peakTextureBytes = 0;
    size_t peakPreloadedBytes = 0;  // of peakTextureBytes, pictures decoded ahead
    std::string peakTextureScene;
    double maxOverdraw = 0.0;        // surface pixels filled per surface pixel, the highest
    double maxOverdrawPixels = 0.0;  // that frame's pixels filled
    std::string maxOverdrawScene;
    double maxOverdrawAt = 0.0;  // that frame's time of play, seconds, to find the moment again
    size_t frames = 0;
};

struct HeadlessOptions {
    std::optional<uint32_t> seed;       // both random sources; unset: the shared generator's default
    std::string dataDir;                // writable directory; empty: a fresh one removed afterwards
    std::string assetDir;               // empty: the project's assets/
    pd::Size surface{1024.0f, 768.0f};  // pixels
    bool gl = false;                    // draw with GL (needed for screenshots); else count only
    bool quiet = false;                 // keep engine log lines off stderr
    bool recordDrawRuns = false;        // keep each frame's draw calls for dumps (frameStats.runs)
    // While pictures or skeletons are decoded ahead, each frame lasts at least 1/60 s of wall
    // time, as on a device: the virtual clock otherwise runs the splash's seconds in a few
    // milliseconds and the next scene waits for a worker that a device would have given time.
    bool paceDecodingAhead = false;
};

class HeadlessDriver {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit HeadlessDriver(HeadlessOptions options);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// Starts a fresh launch: resets the engine and the game's globals, installs the file
    /// system, audio, host services and renderer, runs the app-init hook and the launch
    /// handler. Returns false with `error` set when the game did not start.
    bool boot(std::string& error);

    /// Runs whole frames for `seconds` (rounded to the nearest frame; at least one frame
    /// when seconds > 0).
    void advance(double seconds);
    void frames(int count);

    /// The finger of taps and drags, and of touches given without an id.
    static constexpr int kFirstTouch = pd::HostSession::kFirstTouch;

    // Input in design units (origin bottom-left). A tap is a press, one frame, a release.
    // Other touch ids are other fingers (the engine follows one finger at a time).
    void press(pd::Vec2 design, int touchId = kFirstTouch);
    void move(pd::Vec2 design, int touchId = kFirstTouch);
    void release(pd::Vec2 design, int touchId = kFirstTouch);
    /// The finger leaves without lifting (the app was interrupted): the touch is cancelled.
    void cancel(pd::Vec2 design, int touchId = kFirstTouch);
    void tap(pd::Vec2 design);
    /// Press at `from`, move in `steps` frames to `to`, release there.
    void drag(pd::Vec2 from, pd::Vec2 to, int steps);
    void keyReleased(int keyCode);
    /// Lets `autoplay` play, a frame at a time, until it has come back to the level map
    /// `loops` times. False with `message` set when it got stuck, the game asked to end, or
    /// `maxSeconds` of play went by first. `afterFrame`, when given, runs after every frame.
    /// The host calls of a loop are let go when the next one begins, so a long play keeps the
    /// calls of its last loop only.
    bool autoplay(pd::Autoplay& autoplay, int loops, double maxSeconds, std::string& message,
                  const std::function<void()>& afterFrame = {});
    /// Replaces the running screen with the one called `name` (no transition) and runs one
    /// frame, so it is running. Pictures decoded ahead for the screens it skips are dropped, as
    /// if the game had started there, unless `keepDecodedAhead`. False when no route knows the
    /// name.
    bool start(const std::string& name, bool keepDecodedAhead = false);
    void background();
    void foreground();

    /// What is wrong with the scene stack, or "" when it is sane: a scene runs (unless the
    /// game asked to end), at most one leave popup, only on top and only over an activity,
    /// the top scene running and the ones below suspended once no transition runs, and the
    /// music paused while an unanswered popup shows.
    std::string sceneStackProblem() const;

    /// The class name of the running screen ("HelloWorld"), or "" when none runs.
    std::string runningSceneName() const;
    static std::string sceneName(const pd::Scene* scene);
    /// Everything a dump holds (see the README for the fields). Its host calls are those of
    /// the record in progress; reading it starts no new one.
    nlohmann::json dump() const;
    /// Starts a new record of host calls: dumps and `expect calls` see the calls made from here
    /// on. `dumpFile` names the scenario's dump that starts it, so a recording of the session
    /// starts it at the same point ("" when none does).
    void startHostCallRecord(const std::string& dumpFile = std::string()) { session_.restartHostCalls(dumpFile); }
    /// How many host calls the record in progress holds.
    size_t hostCallsKept() const;
    /// Writes the last frame as a PNG file. False with `error` when nothing was drawn.
    bool screenshot(const std::string& path, std::string& error);

    SimulatedAdNetwork& host() { return *session_.network(); }
    /// Records every input and frame from now on (null stops); the recorder must outlive the
    /// driver's use of it.
    void setRecorder(pd::SessionRecorder* recorder) { session_.setRecorder(recorder); }
    /// The renderer's counters of the last frame (quads, draw calls, texture binds).
    pd::RenderStats lastFrameStats() const;
    bool hasGl() const;
    const FrameWatch& frameWatch() const { return watch_; }
    void resetFrameWatch() { watch_ = FrameWatch{}; }
    bool isEndRequested() const;
    double time() const;
    const std::string& dataDir() const { return dataDir_; }

private:
    void watchFrame(double ms);
    /// Sleeps out the rest of the frame's 1/60 s while anything is decoded ahead.
    void pace(std::chrono::steady_clock::time_point frameStart) const;
    void touch(pd::TouchPhase phase, pd::Vec2 design, int touchId);

    HeadlessOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    // The call log stays for dumps and expectations (each dump of a scenario starts it again);
    // a scenario cancels its fingers itself.
    pd::HostSession session_{{/*keepsHostCalls=*/true, /*cancelsFingerOnBackground=*/false}};
    struct Drawing;  // GL when built and wanted, else counting only
    std::unique_ptr<Drawing> drawing_;
    FrameWatch watch_;
    bool jumping_ = false;  // the frame that start() runs
    // The scene stack's state at the end of the last frame: a frame that leaves another one
    // changed scene.
    struct StackState {
        const pd::Scene* running = nullptr;
        bool changePending = false;
        bool inTransition = false;
        bool operator!=(const StackState& o) const {
            return running != o.running || changePending != o.changePending || inTransition != o.inTransition;
        }
    };
    static StackState stackState();
    StackState lastStack_;
};
