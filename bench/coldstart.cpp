// The cold start: how long a launch takes from the moment the program is started to its first
// frame on the screen, and where that time goes. Each run starts a fresh process of a host with
// --first-frame (the headless runner without GL, with GL, and the desktop window when there is
// a display), handing it the launch clock, and reads back the start-up timeline the host prints
// once its first frame is drawn (headless) or presented (window). It prints, for every step and
// kind of work, the fastest, the median and the slowest of the runs. With --compare BUILD it
// runs that build's programs too, alternating run by run, so both sets of figures come from the
// same minutes of a shared, noisy machine.
//
//   bench/bench_coldstart [--runs N] [--only headless|gl|window] [--compare OTHER_BUILD_DIR]
//   xvfb-run -a bench/bench_coldstart          # with a display, so the window is measured too
//
// Not a Google Benchmark program: every sample is a new process, and the figures are a table of
// steps rather than one time per case.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/StartupTimeline.h"

extern char** environ;

namespace {

struct Case {
    const char* name;
    const char* title;
    bool window;                    // the desktop program (needs a display)
    std::vector<std::string> args;  // besides --first-frame
};

// In the order they are measured and printed.
const Case kCases[] = {
    {"headless", "headless runner, no GL (counting renderer)", false, {}},                   // the tests' host
    {"gl", "headless runner with GL (EGL surfaceless, llvmpipe here)", false, {"--gl"}},     // screenshots' host
    {"window", "desktop window (SDL2, GL ES 2.0), to the first frame presented", true, {}},  // the player's host
};

struct Programs {
    std::string label;
    std::string headless;
    std::string desktop;
};

// One launch's timeline: step and work names to milliseconds, in the order the host printed.
struct Timeline {
    std::vector<std::pair<std::string, double>> steps;
    std::vector<std::pair<std::string, double>> work;
    bool fromLaunch = false;
};

std::optional<Timeline> parseReport(const std::string& text) {
    Timeline t;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# ", 0) == 0) {
            t.fromLaunch = line.find("from the launcher") != std::string::npos;
            continue;
        }
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, '\t')) fields.push_back(field);
        if (fields.size() == 3 && fields[0] == "step") t.steps.emplace_back(fields[2], std::atof(fields[1].c_str()));
        if (fields.size() == 4 && fields[0] == "work") t.work.emplace_back(fields[3], std::atof(fields[1].c_str()));
    }
    if (t.steps.empty()) return std::nullopt;
    return t;
}

// Starts `program` with `args`, the launch clock in its environment, its output on a pipe and its
// log discarded; returns what it printed once it has exited 0, or nothing.
std::optional<std::string> launch(const std::string& program, const std::vector<std::string>& args, std::string& why) {
    int out[2];
    if (pipe(out) != 0) {
        why = "no pipe";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> environment;
    const std::string prefix = std::string(pd::StartupTimeline::kLaunchClockVariable) + "=";
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) environment.emplace_back(*e);
    }
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);

    // The clock is read as late as possible: everything from here on is the launch.
    environment.push_back(prefix + std::to_string(pd::StartupTimeline::clockNs()));
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        why = "cannot start " + program + ": " + std::strerror(spawned);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = program + " did not exit cleanly (status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    return text;
}

std::optional<Timeline> runOnce(const Programs& programs, const Case& c, std::string& why) {
    std::vector<std::string> args{"--first-frame"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string dataDir;
    if (c.window) {
        // A fresh data directory each time, as on a first launch, and not the user's own.
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "puppyday-coldstart-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            why = "cannot make a data directory";
            return std::nullopt;
        }
        dataDir = pattern;
        args.insert(args.end(), {"--data-dir", dataDir, "--share-dir", dataDir + "/shared"});
    }
    std::optional<std::string> text = launch(c.window ? programs.desktop : programs.headless, args, why);
    if (!dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    if (!text) return std::nullopt;
    std::optional<Timeline> timeline = parseReport(*text);
    if (!timeline) why = "no start-up timeline in its output (a build without --first-frame?)";
    return timeline;
}

struct Samples {
    std::vector<std::string> order;                 // names in the order first seen
    std::map<std::string, std::vector<double>> ms;  // every run's figure
    int failures = 0;
    std::string lastFailure;
};

void add(Samples& s, const std::string& key, double ms) {
    if (!s.ms.count(key)) s.order.push_back(key);
    s.ms[key].push_back(ms);
}

std::string range(const std::vector<double>* values) {
    if (!values || values->empty()) return "";
    std::vector<double> v = *values;
    std::sort(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%7.1f %7.1f %7.1f", v.front(), v[v.size() / 2], v.back());
    return text;
}

void usage() {
    std::fprintf(stderr, "usage: bench_coldstart [--runs N] [--only headless|gl|window] [--compare OTHER_BUILD_DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    std::string only;
    std::optional<Programs> other;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (arg == "--compare" && i + 1 < argc) {
            const std::string dir = argv[++i];
            other = Programs{"other", dir + "/platform/headless/puppyday-headless", dir + "/platform/desktop/puppyday"};
        } else {
            usage();
            return 2;
        }
    }
    std::vector<Programs> builds;
    if (other) builds.push_back(*other);
    builds.push_back(Programs{"this build", PUPPYDAY_HEADLESS_PROGRAM, PUPPYDAY_DESKTOP_PROGRAM});
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");

    std::printf("Cold start to the first frame: %d runs each, ms from the launch (fastest, median, slowest)\n", runs);
    for (const Case& c : kCases) {
        if (!only.empty() && only != c.name) continue;
        if (c.window && !display) {
            std::printf("\n%s: skipped, no display (run under xvfb-run -a)\n", c.title);
            continue;
        }
        if (c.window && std::string(PUPPYDAY_DESKTOP_PROGRAM).empty()) {
            std::printf("\n%s: skipped, the desktop program is not built\n", c.title);
            continue;
        }
        std::vector<Samples> samples(builds.size());
        for (int run = 0; run < runs; ++run) {
            for (size_t b = 0; b < builds.size(); ++b) {
                std::string why;
                const std::optional<Timeline> t = runOnce(builds[b], c, why);
                if (!t) {
                    ++samples[b].failures;
                    samples[b].lastFailure = why;
                    continue;
                }
                if (!t->fromLaunch) {
                    samples[b].lastFailure = "the host did not take the launch clock: loading is not counted";
                }
                for (const auto& [name, ms] : t->steps) add(samples[b], "step  " + name, ms);
                for (const auto& [name, ms] : t->work) add(samples[b], "work  " + name, ms);
            }
        }
        std::printf("\n%s\n", c.title);
        std::vector<std::string> rows;
        for (const Samples& s : samples) {
            for (const std::string& key : s.order) {
                if (std::find(rows.begin(), rows.end(), key) == rows.end()) rows.push_back(key);
            }
        }
        // Steps in the order of the launch (by their median in the last build that has them, so a
        // step only one build takes sits in its place), then the kinds of work.
        const auto stepEnd = std::stable_partition(rows.begin(), rows.end(),
                                                   [](const std::string& k) { return k.rfind("step", 0) == 0; });
        const auto when = [&](const std::string& key) {
            for (auto s = samples.rbegin(); s != samples.rend(); ++s) {
                const auto found = s->ms.find(key);
                if (found == s->ms.end()) continue;
                std::vector<double> v = found->second;
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            }
            return 0.0;
        };
        std::stable_sort(rows.begin(), stepEnd,
                         [&](const std::string& a, const std::string& b) { return when(a) < when(b); });
        std::printf("  %-52s", "");
        for (const Programs& b : builds) std::printf(" | %-23s", b.label == "other" ? "compared build" : "this build");
        std::printf("\n");
        for (const std::string& key : rows) {
            std::printf("  %-52.52s", key.c_str());
            for (const Samples& s : samples) {
                const auto found = s.ms.find(key);
                std::printf(" | %-23s", range(found == s.ms.end() ? nullptr : &found->second).c_str());
            }
            std::printf("\n");
        }
        for (size_t b = 0; b < builds.size(); ++b) {
            if (!samples[b].lastFailure.empty()) {
                std::printf("  (%s: %d of %d runs failed; %s)\n", builds[b].label.c_str(), samples[b].failures, runs,
                            samples[b].lastFailure.c_str());
            }
        }
    }
    return 0;
}
