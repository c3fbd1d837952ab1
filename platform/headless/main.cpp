// puppyday-headless: runs the game with no window on a virtual clock and plays a scenario.
//   puppyday-headless [options] SCENARIO
// Options: --seed N, --data-dir DIR, --asset-dir DIR (or --assets, its older name),
// --surface WxH, --gl (draw, for screenshots), --out DIR (where dumps and screenshots go),
// --record FILE (the run as a plain recording), --verbose (engine log on stderr), --autoplay (a
// child plays the whole game; no scenario needed), --loops N (autoplay loops, default 1),
// --shots S (with --gl and --out: a screenshot every S seconds of autoplay). A scenario that opens with `seed` or `surface` lines
// (a recorded session does) is played with those.
//   puppyday-headless --monkey EVENTS [--seed N] ...
// plays at random for EVENTS scenario commands and checks the scene stack after each.
//   puppyday-headless --first-frame [--gl] [--surface WxH] ...
// boots, draws the first frame, prints how long each start-up step took and exits.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/base/StartupTimeline.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/Monkey.h"
#include "platform/headless/Scenario.h"
#include "platform/record/SessionRecorder.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: puppyday-headless [--seed N] [--data-dir DIR] [--asset-dir DIR] [--surface WxH]\n"
                 "                         [--gl] [--out DIR] [--record FILE] [--verbose] SCENARIO\n"
                 "       puppyday-headless [options] --autoplay [--loops N] [--shots S]\n"

                 "       puppyday-headless --monkey EVENTS [--seed N] [--surface WxH] [--out DIR] [--verbose]\n"
                 "       puppyday-headless --first-frame [--gl] [--surface WxH] [--data-dir DIR] [--verbose]\n");
    return 2;
}

// Boots, draws one frame and prints the start-up timeline: what bench_coldstart reads.
int runFirstFrame(const HeadlessOptions& options) {
    HeadlessDriver driver(options);
    std::string error;
    if (!driver.boot(error)) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return 1;
    }
    driver.frames(1);
    std::fputs(pd::StartupTimeline::instance().report().c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

// Random play; on the first failure the commands that led to it stay in --out as a scenario.
int runMonkey(const HeadlessOptions& options, uint64_t events, const std::string& outputDir) {
    Monkey::Options monkeyOptions;
    monkeyOptions.events = events;
    monkeyOptions.seed = options.seed.value_or(1);
    monkeyOptions.reproducerPath = (outputDir.empty() ? std::string() : outputDir + "/") + "monkey-" +
                                   std::to_string(monkeyOptions.seed) + ".scenario";
    std::fprintf(stderr, "monkey: %llu events, seed %u; the commands go to %s until the run ends clean\n",
                 static_cast<unsigned long long>(events), monkeyOptions.seed, monkeyOptions.reproducerPath.c_str());
    Monkey monkey(options, monkeyOptions);
    const Monkey::Result result = monkey.run();
    std::string screens;
    for (const auto& [name, count] : result.screens) {
        screens += (screens.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    std::printf("monkey: %llu events in %llu launches; events per screen: %s\n",
                static_cast<unsigned long long>(result.events), static_cast<unsigned long long>(result.sessions),
                screens.c_str());
    if (!result.ok) {
        std::fprintf(stderr, "monkey: %s\nmonkey: reproduce with: puppyday-headless %s\n", result.failure.c_str(),
                     monkeyOptions.reproducerPath.c_str());
        return 1;
    }
    return 0;
}

bool parseSize(const std::string& text, pd::Size& size) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    if (!(in >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0) return false;
    size = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Seconds of play one autoplay loop may take before the runner gives up on it (a loop takes
// about five minutes; the watchdog names a stuck screen well before this).
constexpr double kLoopLimit = 900.0;

int runAutoplay(HeadlessOptions options, int loops, const std::string& outputDir, double shotEvery,
                const std::string& recordPath) {
    if (!options.seed) options.seed = 1;
    std::unique_ptr<pd::SessionRecorder> recorder;
    if (!recordPath.empty())
        recorder = std::make_unique<pd::SessionRecorder>(recordPath, *options.seed, options.surface);
    HeadlessDriver driver(options);
    if (recorder) driver.setRecorder(recorder.get());
    std::string error;
    if (!driver.boot(error)) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return 1;
    }
    if (options.gl && !driver.hasGl()) std::fprintf(stderr, "note: no GL here; screenshots are skipped\n");
    pd::Autoplay player(*options.seed);
    double nextShot = shotEvery;
    int shots = 0;
    const auto afterFrame = [&] {
        if (shotEvery <= 0.0 || outputDir.empty() || driver.time() < nextShot) return;
        nextShot += shotEvery;
        char name[64];
        std::snprintf(name, sizeof name, "/autoplay_%04d.png", ++shots);
        std::string ignored;
        driver.screenshot(outputDir + name, ignored);
    };
    const bool ok = driver.autoplay(player, loops, kLoopLimit * loops, error, afterFrame);
    if (recorder) recorder->finish();
    if (!ok) {
        std::fprintf(stderr, "autoplay (seed %u): %s\n", *options.seed, error.c_str());
        return 1;
    }
    std::printf("autoplay (seed %u): %d loop%s in %.2f s of play, ended on %s\n", *options.seed, loops,
                loops == 1 ? "" : "s", driver.time(), driver.runningSceneName().c_str());
    const FrameWatch& watch = driver.frameWatch();
    std::printf(
        "frames: %zu; most draw calls %zu (%s); peak texture memory %.1f MiB (%s); worst frame %.1f ms (%s); "
        "highest overdraw %.2f (%s, %.2f s into the play)\n",
        watch.frames, watch.maxDrawCalls, watch.maxDrawCallsScene.c_str(),
        static_cast<double>(watch.peakTextureBytes) / (1024.0 * 1024.0), watch.peakTextureScene.c_str(),
        watch.worstFrameMs, watch.worstFrameScene.c_str(), watch.maxOverdraw, watch.maxOverdrawScene.c_str(),
        watch.maxOverdrawAt);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    pd::StartupTimeline::instance().mark("main (process started, libraries loaded)");
    HeadlessOptions options;
    options.quiet = true;
    options.recordDrawRuns = true;  // the dumps list each draw call
    std::string scenarioPath, outputDir, recordPath;
    uint64_t monkeyEvents = 0;
    bool autoplay = false;
    bool firstFrame = false;
    int loops = 1;
    double shotEvery = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--seed") {
            const char* v = value();
            if (!v) return usage();
            options.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v) return usage();
            options.dataDir = v;
        } else if (arg == "--asset-dir" || arg == "--assets") {  // the desktop's name, and the older one
            const char* v = value();
            if (!v) return usage();
            options.assetDir = v;
        } else if (arg == "--surface") {
            const char* v = value();
            if (!v || !parseSize(v, options.surface)) return usage();
        } else if (arg == "--out") {
            const char* v = value();
            if (!v) return usage();
            outputDir = v;
        } else if (arg == "--monkey") {
            const char* v = value();
            char* end = nullptr;
            monkeyEvents = v ? std::strtoull(v, &end, 10) : 0;
            if (!v || !end || *end != '\0' || monkeyEvents == 0) return usage();
        } else if (arg == "--record") {
            const char* v = value();
            if (!v) return usage();
            recordPath = v;
        } else if (arg == "--autoplay") {
            autoplay = true;
        } else if (arg == "--first-frame") {
            firstFrame = true;
        } else if (arg == "--loops") {
            const char* v = value();
            if (!v || (loops = std::atoi(v)) <= 0) return usage();
        } else if (arg == "--shots") {
            const char* v = value();
            if (!v || (shotEvery = std::atof(v)) <= 0.0) return usage();
        } else if (arg == "--gl") {
            options.gl = true;
        } else if (arg == "--verbose") {
            options.quiet = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return usage();
        } else {
            scenarioPath = arg;
        }
    }
    if (firstFrame) return scenarioPath.empty() && !autoplay && monkeyEvents == 0 ? runFirstFrame(options) : usage();
    if (monkeyEvents > 0) return scenarioPath.empty() ? runMonkey(options, monkeyEvents, outputDir) : usage();
    if (autoplay) {
        if (!scenarioPath.empty()) return usage();
        return runAutoplay(options, loops, outputDir, shotEvery, recordPath);
    }
    if (scenarioPath.empty()) return usage();

    std::ifstream file(scenarioPath);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read the scenario\n", scenarioPath.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    Scenario scenario;
    std::string error;
    if (!scenario.parse(text.str(), error)) {
        std::fprintf(stderr, "%s: %s\n", scenarioPath.c_str(), error.c_str());
        return 2;
    }

    // A recording names the seed and surface it was played with: a replay needs exactly those.
    scenario.applyLaunchSettings(options);
    std::unique_ptr<pd::SessionRecorder> recorder;
    if (!recordPath.empty()) {
        // A recording is only worth something with a seed: pick one when none was given.
        if (!options.seed) options.seed = std::random_device{}();
        recorder = std::make_unique<pd::SessionRecorder>(recordPath, options.seed.value_or(0), options.surface);
    }
    HeadlessDriver driver(options);
    if (recorder) driver.setRecorder(recorder.get());
    if (!driver.boot(error)) {
        std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
        return 1;
    }
    if (options.gl && !driver.hasGl()) std::fprintf(stderr, "note: no GL here; screenshots are skipped\n");
    const Scenario::Result result = scenario.run(driver, outputDir);
    if (recorder) recorder->finish();  // while the game still runs: it names the last screen
    if (!result.ok) {
        std::fprintf(stderr, "%s:%d: %s\n", scenarioPath.c_str(), result.line, result.message.c_str());
        return 1;
    }
    std::printf("%s: %d expectations met in %.2f s of play\n", scenarioPath.c_str(), result.expectations,
                driver.time());
    return 0;
}
