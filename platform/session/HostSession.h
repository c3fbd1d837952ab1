// HostSession: what the hosts without a phone (desktop, web, headless) do around the game's
// frames, written once: the simulated network installed as the game's Java side, the frame
// step (the autoplay's touch, the tick, the network's clock, the recorder, the call log), the
// touches and keys handed to the engine and the recorder, the trips to the background and back
// with the finger cancelled, and the state a host reports (screen names, globals, sounds). Each
// host keeps what is its own: the window or canvas, its clock, its options. Owned by the host;
// game thread only.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/core/Director.h"

class SimulatedAdNetwork;

namespace pd {

class Autoplay;
class Scene;
class SessionRecorder;

class HostSession {
public:
    struct Options {
        /// The windowed hosts empty the network's call log once the recorder has seen a frame's
        /// calls (a game left playing for hours would keep them all); the runner keeps it for
        /// its dumps and expectations.
        bool keepsHostCalls = false;
        /// A host that follows a person's finger cancels it when the app leaves for the
        /// background; a scenario says itself what its fingers do.
        bool cancelsFingerOnBackground = true;
    };

    /// The autoplay's finger, and the runner's first.
    static constexpr int kFirstTouch = 1;
    /// The letterbox bars of a window or page of another shape than the game's: the pale sky
    /// of the game's own backdrops (#B6E2F8), so the game seems to go on past its edges.
    static constexpr pd::Color4F kLetterboxBars{182.0f / 255.0f, 226.0f / 255.0f, 248.0f / 255.0f, 1.0f};

    explicit HostSession(Options options);
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// Seeds both random sources, so a seed gives the same game on every host.
    static void seed(uint32_t seed);
    /// Has the C library's allocator give large blocks (pictures, the driver's textures) back to
    /// the system when they are freed, in few arenas: left to itself it keeps them for reuse,
    /// and as pictures of many sizes come and go between threads, what it keeps grows loop
    /// after loop (resident memory with GL rose with every loop of the autoplay).
    /// Process-wide; call before the game starts. Nothing where the allocator is another.
    static void releaseLargeBlocksOnFree();
    /// Makes a fresh simulated network and installs it as the game's Java side, which owns it.
    SimulatedAdNetwork& installNetwork();
    SimulatedAdNetwork* network() const { return network_; }

    /// Records every input and frame from now on (null stops). Not owned: it must outlive its
    /// use here.
    void setRecorder(SessionRecorder* recorder) { recorder_ = recorder; }
    SessionRecorder* recorder() const { return recorder_; }
    /// Lets `autoplay` hand a touch before each frame (null stops). Not owned.
    void setAutoplay(Autoplay* autoplay) { autoplay_ = autoplay; }
    Autoplay* autoplay() const { return autoplay_; }

    /// A person's finger (the mouse, the one touch a page follows) at surface pixels: recorded in
    /// design units and handed to the engine.
    void touch(TouchPhase phase, Vec2 pixels);
    bool fingerDown() const { return fingerDown_; }
    /// A finger given in design units (the runner's fingers, the autoplay's).
    void touchAtDesign(TouchPhase phase, Vec2 design, int touchId = kFirstTouch);
    void keyReleased(int keyCode);
    /// Wall milliseconds spent handing on touches and keys since the last call: a device
    /// handles them at the start of the next frame, so that frame's time includes them.
    double takeInputMs();

    /// One whole frame of a host's loop: autoplayStep(), tick(dt), frameDone().
    void frame(float dt);
    /// Before the frame runs: the autoplay's touch of this frame, if one plays.
    void autoplayStep();
    /// The director's frame of `dt` seconds, or of exactly one frame interval while recording,
    /// so the replay, on the runner's clock, meets every touch on the same frame.
    void tick(float dt);
    /// After the frame: the network keeps the director's clock (a stopped frame loop stops it
    /// too), the recorder sees the frame and its host calls, and the call log is emptied unless
    /// the host keeps it.
    void frameDone();

    /// Empties the network's call log now, in the middle of a frame as well (the runner's
    /// record of calls starts again), with the recorder told first so it loses no answer.
    /// `dumpFile` names the scenario's dump that starts the new record, recorded so the replay
    /// starts it at the same point ("" when no dump does, as between an autoplay's loops).
    void restartHostCalls(const std::string& dumpFile);

    /// The app leaves for the background (the finger is cancelled first) and comes back. A
    /// host already there, or already back, changes nothing.
    void enterBackground();
    void enterForeground();
    bool inBackground() const { return inBackground_; }

    /// The name the screen of `scene` goes by ("HelloWorld"), "" for null.
    static std::string sceneName(const Scene* scene);
    /// The running screen's name and the stack's, bottom first: "scene" and "stack".
    static nlohmann::json stackJson();
    /// Every shared global by name, whole numbers as integers.
    static nlohmann::json globalsJson();
    /// The sounds playing or paused: id, file, loop, volume, state.
    static nlohmann::json soundsJson();

private:
    void deliver(TouchPhase phase, int touchId, Vec2 pixels);

    Options options_;
    SimulatedAdNetwork* network_ = nullptr;  // owned by the Java bridge slot
    SessionRecorder* recorder_ = nullptr;
    Autoplay* autoplay_ = nullptr;
    bool fingerDown_ = false;
    bool inBackground_ = false;
    double inputMs_ = 0.0;
};

}  // namespace pd
