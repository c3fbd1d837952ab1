/*
 * Turns input and host answers into scenario lines, one frame at a time. Input calls only queue
 * text in pendingInput_; nothing of it reaches the file until frameDone, which also picks up new
 * answers from the host's call log. frameDone writes the count of frames already run, then the
 * queued answers, then the input, and only then counts the current frame. finish writes what is
 * still queued and closes the scenario with the running scene.
 */
#include "platform/record/SessionRecorder.h"

#include <cstdio>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/ScriptedJavaBridge.h"
#include "engine/scene/Scene.h"

namespace pd {
namespace {

// A host's answer as one word of the runner's language: quoted when it is empty or holds a
// blank, a quote, a backslash or a '#', so it reads back as it was.
std::string scenarioWord(const std::string& text) {
    // For example, the text say "hi" comes out as "say \"hi\"", and an empty text as a pair of
    // quotes, so it still counts as a word.
    const bool plain = !text.empty() && text.find_first_of(" \t\"\\#") == std::string::npos;
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

constexpr const char* kTag = "record";

// The class name the runner knows a host class by: the part after the last slash.
std::string shortClass(const std::string& full) {
    const auto slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

}  // namespace

SessionRecorder::SessionRecorder(const std::string& path, uint32_t seed, Size surfacePixels)
    : out_(path, std::ios::trunc), path_(path) {
    if (!out_) {
        log(LogLevel::Error, kTag, "cannot write the recording %s: playing on unrecorded", path.c_str());
        return;
    }
    line("# A recorded session: replay it with puppyday-headless FILE (add --gl for screenshots).");
    line("seed " + std::to_string(seed));
    char surface[48];
    // The casts drop any fraction, so a width of 1170.0 is written as 1170.
    std::snprintf(surface, sizeof surface, "surface %dx%d", static_cast<int>(surfacePixels.width),
                  static_cast<int>(surfacePixels.height));
    line(surface);
}

SessionRecorder::~SessionRecorder() { finish(); }

std::string SessionRecorder::number(float value) {
    char text[32];
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001 and reads back as the same float.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

void SessionRecorder::line(const std::string& text) {
    out_ << text << '\n';
    out_.flush();
}

void SessionRecorder::flushFrames() {
    if (framesPending_ == 0) return;
    line("frames " + std::to_string(framesPending_));
    framesPending_ = 0;
}

void SessionRecorder::touch(TouchPhase phase, Vec2 design, int touchId) {
    const char* command = "cancel";
    switch (phase) {
        case TouchPhase::Began: command = "press"; break;
        case TouchPhase::Moved: command = "move"; break;
        case TouchPhase::Ended: command = "release"; break;
        case TouchPhase::Cancelled: break;
    }
    pendingInput_.push_back(std::string(command) + " " + number(design.x) + " " + number(design.y) +
                            (touchId == 1 ? std::string() : " " + std::to_string(touchId)));
}

void SessionRecorder::keyReleased(int keyCode) {
    pendingInput_.push_back(keyCode == KeyCode::kBack ? std::string("key back") : "key " + std::to_string(keyCode));
}

void SessionRecorder::background() { pendingInput_.push_back("background"); }

void SessionRecorder::foreground() { pendingInput_.push_back("foreground"); }

void SessionRecorder::startScreen(const std::string& name) {
    pendingInput_.push_back("start " + name);
    framesOfCommand_ = 1;  // `start` runs its first frame itself
}

void SessionRecorder::readAnswers(const ScriptedJavaBridge* host) {
    if (!host) return;
    const auto& calls = host->calls();
    if (callsSeen_ > calls.size()) callsSeen_ = 0;  // the host's log was cleared
    for (size_t i = callsSeen_; i < calls.size(); ++i) {
        const ScriptedJavaBridge::Call& call = calls[i];
        const std::string who = shortClass(call.className) + " " + call.method;
        // A void method is only worth a line when its lookup failed (or works again).
        std::string answer;
        if (!call.found) {
            answer = "host missing " + who;
        } else if (!call.returnsString) {
            // A void method without an earlier line is skipped. If its lookup fails, then works
            // twice, the first call gives `host missing`, the second `host answer`, and the third
            // nothing, since the answer is unchanged.
            if (lastAnswer_.count({call.className, call.method}) == 0) continue;
            answer = "host answer " + who;
        } else if (call.answer.kind == ScriptedJavaBridge::Answer::Kind::Null) {
            answer = "host null " + who;
        } else {
            answer = "host answer " + who + " " + scenarioWord(call.answer.value);
        }
        // The first call of a method creates an empty entry here. An answer line is never empty,
        // so that first one always counts as a change.
        std::string& last = lastAnswer_[{call.className, call.method}];
        if (last != answer) {
            last = answer;
            pendingAnswers_.push_back(answer);
        }
    }
    callsSeen_ = calls.size();
}

void SessionRecorder::hostLogRestarting(const ScriptedJavaBridge* host, const std::string& dumpFile) {
    if (!isOpen() || finished_) return;
    readAnswers(host);
    // This must follow readAnswers, which sets callsSeen_ to the size of the old log; the next
    // read has to start at the emptied log's first call.
    callsSeen_ = 0;
    pendingInput_.push_back(dumpFile.empty() ? "restart calls" : "dump " + scenarioWord(dumpFile));
}

void SessionRecorder::frameDone(const ScriptedJavaBridge* host) {
    if (!isOpen() || finished_) return;
    readAnswers(host);
    if (!pendingAnswers_.empty() || !pendingInput_.empty()) {
        // The count covers only the frames before this one. With a press in the fourth frame,
        // `frames 3` is written, then the press, and the fourth frame opens the next count.
        flushFrames();
        for (const std::string& a : pendingAnswers_) line(a);
        for (const std::string& input : pendingInput_) line(input);
        pendingAnswers_.clear();
        pendingInput_.clear();
    }
    // A frame that `start` runs itself is used up here; adding it to framesPending_ too would make
    // the replay run one frame too many.
    if (framesOfCommand_ > 0) {
        --framesOfCommand_;
    } else {
        ++framesPending_;
    }
}

void SessionRecorder::finish() {
    if (!isOpen() || finished_) return;
    // Set before writing, so the destructor's call after an explicit finish adds no second ending.
    finished_ = true;
    flushFrames();
    for (const std::string& a : pendingAnswers_) line(a);        // read by a dump after the last frame
    for (const std::string& input : pendingInput_) line(input);  // input after the last frame
    pendingAnswers_.clear();
    pendingInput_.clear();
    // The scene is read from the Director at this moment, so finish belongs before the game is
    // torn down. In main.cpp the recorder outlives the driver, which is why it is finished by hand
    // there.
    line("expect scene " + GameApplication::sceneName(Director::instance().getRunningScene()));
    log(LogLevel::Info, kTag, "session recorded in %s", path_.c_str());
}

}  // namespace pd
