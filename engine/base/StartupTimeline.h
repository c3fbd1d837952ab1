// StartupTimeline: how a launch spent its time up to the first frame on the screen. The host
// marks each step of its start-up as it finishes (services, window, GL context, launch
// handler, first frame drawn, presented), and the engine adds the time it spends in each kind
// of work (pictures decoded, shaders compiled, fonts, sounds) while the timeline is open.
// Times are milliseconds from the moment the process was started: the launcher's clock when it
// hands it over (PUPPYDAY_LAUNCH_CLOCK_NS, the monotonic clock in nanoseconds just before it
// started the program, as bench_coldstart does), else the program's first code, so dynamic
// loading is not counted. The host closes the timeline after its first frame; later marks and
// work cost a flag test. Process-wide; marks and work may come from any thread (a host sets
// the game up on one thread while it opens its window on another); report() and the lists are
// read once the threads that add to them are done.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pd {

class StartupTimeline {
public:
    static StartupTimeline& instance();

    /// The environment variable through which a launcher hands over when it started the program.
    static constexpr const char* kLaunchClockVariable = "PUPPYDAY_LAUNCH_CLOCK_NS";

    struct Step {
        std::string name;
        double ms = 0.0;  // since the process started
    };
    struct Work {
        std::string name;
        double ms = 0.0;  // all the time spent in it, summed
        int count = 0;    // how many times it was done
    };

    /// Adds the time from construction to destruction to the work called `name` (a string
    /// literal) while the timeline is open. Spans of different kinds may nest, each counting
    /// its own time; one inside a span of its own kind (a picture loading its page) adds
    /// nothing, so no time is counted twice.
    class Span {
    public:
        explicit Span(const char* name);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        const char* name_;
        int64_t startNs_ = -1;  // -1: not counted (closed, or inside a span of its kind)
    };

    /// The step `name` of the start-up finished now. Ignored once closed.
    void mark(const std::string& name);
    /// Adds `ms` to the work `name`. Ignored once closed.
    void addWork(const char* name, double ms);
    /// The first frame is on the screen: marks `lastStep` and stops recording for good.
    void close(const std::string& lastStep);
    bool isOpen() const { return open_.load(std::memory_order_relaxed); }

    /// Milliseconds since the process started.
    double now() const;
    /// Whether the origin is the launcher's clock (dynamic loading counted) or the program's
    /// first code.
    bool fromLaunch() const { return fromLaunch_; }
    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<Work>& work() const { return work_; }
    /// The whole timeline as lines of text: a heading, then "step<TAB>ms<TAB>name" for each
    /// step in order and "work<TAB>ms<TAB>count<TAB>name" for each kind of work, so a person can
    /// read it and a benchmark can parse it.
    std::string report() const;

    /// A fresh timeline with its origin at `originNs` on the monotonic clock (tests).
    void restartForTest(int64_t originNs);
    /// Reads an origin from the text of PUPPYDAY_LAUNCH_CLOCK_NS: a decimal count of
    /// nanoseconds not after `nowNs` and at most a minute before it. -1 for anything else
    /// (unset, garbage, a clock from another boot).
    static int64_t parseLaunchClock(const char* text, int64_t nowNs);
    /// The monotonic clock in nanoseconds (the one PUPPYDAY_LAUNCH_CLOCK_NS is read on).
    static int64_t clockNs();

private:
    StartupTimeline();

    /// Steps and kinds of work kept at most: the hosts mark about ten; a bound keeps a host
    /// that marks in a loop from growing it.
    static constexpr size_t kMaxEntries = 64;

    int64_t originNs_ = 0;
    bool fromLaunch_ = false;
    std::atomic<bool> open_{true};
    mutable std::mutex mutex_;  // guards the steps and the work
    std::vector<Step> steps_;
    std::vector<Work> work_;
};

}  // namespace pd
