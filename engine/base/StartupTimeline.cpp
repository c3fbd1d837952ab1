#include "engine/base/StartupTimeline.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pd {
namespace {

// Taken while the program's static objects are made, before main: the origin when no launcher
// says when it started the program.
const int64_t kFirstCodeNs = StartupTimeline::clockNs();

// A launcher's clock older than this is taken for a stale variable inherited from an earlier
// run (a shell that exported it), not for this launch.
constexpr int64_t kLaunchClockWindowNs = 60'000'000'000;

// The kinds of work being timed now on this thread, outermost first: a span inside one of its
// own kind on the same thread adds nothing, while two threads each count their own time.
thread_local std::vector<const char*> activeSpans;

}  // namespace

int64_t StartupTimeline::clockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t StartupTimeline::parseLaunchClock(const char* text, int64_t nowNs) {
    if (!text || !*text || std::strlen(text) > 19) return -1;
    int64_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        value = value * 10 + (*p - '0');
    }
    // With now at 100 s, a launch clock of 99.5 s is accepted, while 30 s is 70 s old and gives
    // -1, as does a clock in the future.
    if (value > nowNs || nowNs - value > kLaunchClockWindowNs) return -1;
    return value;
}

StartupTimeline& StartupTimeline::instance() {
    static StartupTimeline timeline;
    return timeline;
}

StartupTimeline::StartupTimeline() {
    const int64_t launched = parseLaunchClock(std::getenv(kLaunchClockVariable), clockNs());
    fromLaunch_ = launched >= 0;
    originNs_ = fromLaunch_ ? launched : kFirstCodeNs;
}

void StartupTimeline::restartForTest(int64_t originNs) {
    originNs_ = originNs;
    fromLaunch_ = true;
    open_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.clear();
    work_.clear();
    activeSpans.clear();
}

double StartupTimeline::now() const { return static_cast<double>(clockNs() - originNs_) / 1e6; }

void StartupTimeline::mark(const std::string& name) {
    if (!isOpen()) return;
    const double ms = now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (steps_.size() < kMaxEntries) steps_.push_back(Step{name, ms});
}

void StartupTimeline::addWork(const char* name, double ms) {
    if (!isOpen()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Work& w : work_) {
        if (w.name == name) {
            w.ms += ms;
            ++w.count;
            return;
        }
    }
    if (work_.size() < kMaxEntries) work_.push_back(Work{name, ms, 1});
}

void StartupTimeline::close(const std::string& lastStep) {
    if (!isOpen()) return;
    mark(lastStep);
    open_ = false;
}

std::string StartupTimeline::report() const {
    std::string out = fromLaunch_ ? "# start-up, ms from the launcher starting the program\n"
                                  : "# start-up, ms from the program's first code (dynamic loading not counted)\n";
    char line[160];
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Step& step : steps_) {
        std::snprintf(line, sizeof line, "step\t%.2f\t%s\n", step.ms, step.name.c_str());
        out += line;
    }
    for (const Work& w : work_) {
        std::snprintf(line, sizeof line, "work\t%.2f\t%d\t%s\n", w.ms, w.count, w.name.c_str());
        out += line;
    }
    return out;
}

StartupTimeline::Span::Span(const char* name) : name_(name) {
    StartupTimeline& timeline = instance();
    if (!timeline.isOpen()) return;
    for (const char* active : activeSpans) {
        if (std::strcmp(active, name) == 0) return;
    }
    activeSpans.push_back(name);
    startNs_ = clockNs();
}

StartupTimeline::Span::~Span() {
    if (startNs_ < 0) return;
    StartupTimeline& timeline = instance();
    timeline.addWork(name_, static_cast<double>(clockNs() - startNs_) / 1e6);
    // Spans end in the reverse order they began (they live on the stack).
    if (!activeSpans.empty()) activeSpans.pop_back();
}

}  // namespace pd
