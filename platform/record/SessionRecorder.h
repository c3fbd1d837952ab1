// SessionRecorder: writes what a player does as a scenario of the headless runner's own
// language, so a session seen on the desktop or in the browser can be replayed frame for frame
// (`puppyday-headless FILE`): the seed and the surface first, then every touch, key and trip to
// the background with the frame it came in, and every change in the host's answers. The host
// calls it from its frame loop; it flushes the file as it goes, so a crash keeps what came
// before. Owned by the host; game thread only.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Director.h"

namespace pd {

class ScriptedJavaBridge;

class SessionRecorder {
public:
    /// Opens `path` for writing (replacing it) and writes the launch settings. isOpen() tells
    /// whether that worked (a failure is logged; the game plays on unrecorded).
    SessionRecorder(const std::string& path, uint32_t seed, Size surfacePixels);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    bool isOpen() const { return out_.is_open(); }

    // Input as the host hands it to the engine, in design units.
    /// `touchId` is the finger; the first (1) is written without it.
    void touch(TouchPhase phase, Vec2 design, int touchId = 1);
    void keyReleased(int keyCode);
    void background();
    void foreground();
    /// The runner skipped to the screen `name` (scenarios only; a person cannot).
    void startScreen(const std::string& name);
    /// One frame ran. `host`, when given, is read for the answers of the calls made since the
    /// last frame; an answer that differs from the last one recorded for its method is written
    /// before the frame's input, so the replay answers the same from that frame on.
    void frameDone(const ScriptedJavaBridge* host);
    /// The host emptied its call log after frameDone: the next frame reads it from the start.
    void hostLogCleared() { callsSeen_ = 0; }
    /// The runner is about to empty `host`'s call log in the middle of a frame (a scenario's
    /// dump starts a new record of calls): the answers of the calls made so far this frame are
    /// read first, or the frame would lose them. `dumpFile`, when not empty, is the dump that
    /// starts the new record: it is written as a `dump` line, and a restart without a dump (an
    /// autoplay's finished loop) as `restart calls`, so the replay starts its record at the same
    /// point and its record of calls is the session's.
    void hostLogRestarting(const ScriptedJavaBridge* host, const std::string& dumpFile);
    /// Ends the file with an expectation of the running screen, so a replay checks where the
    /// session ended. Called by the destructor if not before.
    void finish();

    /// The text of a number as the runner reads it back to the same float.
    static std::string number(float value);

private:
    void line(const std::string& text);
    void flushFrames();
    /// Reads the answers of `host`'s calls not seen yet into pendingAnswers_.
    void readAnswers(const ScriptedJavaBridge* host);

    std::ofstream out_;
    std::string path_;
    std::vector<std::string> pendingInput_;                                  // lines of the frame in progress
    std::vector<std::string> pendingAnswers_;                                // answers read in the frame in progress
    std::map<std::pair<std::string, std::string>, std::string> lastAnswer_;  // (class, method) -> line
    size_t callsSeen_ = 0;
    uint64_t framesPending_ = 0;  // frames run since the last written line
    int framesOfCommand_ = 0;     // frames the last written command runs itself on replay
    bool finished_ = false;
};

}  // namespace pd
