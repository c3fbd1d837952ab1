// The soak: the whole game played by the autoplay loop after loop in one process (headless),
// from launch through every activity and back to the level map, once without GL (the game's
// own memory) and once drawn with GL (EGL surfaceless, llvmpipe here: the driver's memory,
// uploads, render targets and read-backs too). After each loop it reads live nodes, cached
// textures, sounds, the heap in use and resident memory, and the wall-clock time of the loop;
// the counters give the first and the last loop, the worst growth over the first, and, for
// resident memory, the worst growth over the second loop (the first loop is the one that
// loads the driver and fills the allocator's arenas). The runner's own log of host calls is
// emptied after each loop, before the figures are read.
// Run from the build folder: `bench/bench_soak` (PUPPYDAY_SOAK_LOOPS=N for another count than
// 200 without GL, PUPPYDAY_SOAK_GL_LOOPS=N than 20 with GL, PUPPYDAY_SOAK_SURFACE=WxH for
// another surface than 1024x768 with GL; every 20th loop, and every loop with GL, is printed
// on stderr). A GL loop draws about 15,000 frames: on a software rasteriser it takes a minute
// or more at the full surface, a small surface keeps a look at the trend short.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/autoplay/Autoplay.h"
#include "platform/autoplay/SoakProbe.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace {

constexpr int kDefaultLoops = 200;
constexpr int kDefaultGlLoops = 20;
constexpr double kLoopLimit = 900.0;  // seconds of play one loop may take
// Frames of the level map played after a loop before the figures are read: the fade in is
// over, what was decoded ahead is staged and uploaded, and the driver has retired the last
// scene's textures, so each loop is read at the same quiet moment.
constexpr int kSettleFrames = 120;

int loopCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : fallback;
}

pd::Size glSurface() {
    const char* text = std::getenv("PUPPYDAY_SOAK_SURFACE");
    int w = 0, h = 0;
    if (text && std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    return {1024.0f, 768.0f};
}

void WholeGameLoops(benchmark::State& state, bool gl) {
    const int loops =
        gl ? loopCount("PUPPYDAY_SOAK_GL_LOOPS", kDefaultGlLoops) : loopCount("PUPPYDAY_SOAK_LOOPS", kDefaultLoops);
    for (auto _ : state) {
        HeadlessOptions options;
        options.seed = 1;
        options.quiet = true;
        options.gl = gl;
        if (gl) options.surface = glSurface();
        HeadlessDriver driver(options);
        std::string error;
        if (!driver.boot(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (gl && !driver.hasGl()) {
            state.SkipWithError("no GL on this machine (EGL surfaceless)");
            return;
        }
        pd::Autoplay player(1);
        std::vector<pd::SoakProbe> probes;
        for (int loop = 1; loop <= loops; ++loop) {
            const auto start = std::chrono::steady_clock::now();
            if (!driver.autoplay(player, loop, kLoopLimit, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            // The runner logs every host call for its dumps (about 270 a loop); that record is
            // the runner's, not the game's, and is let go before the game's memory is read.
            driver.frames(kSettleFrames);
            driver.host().clearCalls();
            pd::SoakProbe probe = pd::SoakProbe::take();
            probe.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            probes.push_back(probe);
            if (gl || loop == 1 || loop % 20 == 0)
                std::fprintf(stderr, "loop %3d: %s\n", loop, probe.describe().c_str());
        }
        const pd::SoakProbe& first = probes.front();
        const pd::SoakProbe& last = probes.back();
        double worst = 0.0, slowest = 0.0, residentOverSecond = 0.0;
        const pd::SoakProbe& second = probes[std::min<size_t>(1, probes.size() - 1)];
        for (size_t i = 0; i < probes.size(); ++i) {
            const pd::SoakProbe& p = probes[i];
            worst = std::max(worst, pd::SoakProbe::growth(first, p));
            slowest = std::max(slowest, p.seconds);
            if (i >= 1 && second.residentKb > 0) {
                residentOverSecond = std::max(
                    residentOverSecond, (static_cast<double>(p.residentKb) - static_cast<double>(second.residentKb)) /
                                            static_cast<double>(second.residentKb));
            }
        }
        state.counters["loops"] = loops;
        state.counters["nodes_first"] = static_cast<double>(first.liveNodes);
        state.counters["nodes_last"] = static_cast<double>(last.liveNodes);
        state.counters["textures_first"] = static_cast<double>(first.textures);
        state.counters["textures_last"] = static_cast<double>(last.textures);
        state.counters["texKB_first"] = static_cast<double>(first.textureBytes / 1024);
        state.counters["texKB_last"] = static_cast<double>(last.textureBytes / 1024);
        state.counters["sounds_first"] = static_cast<double>(first.sounds);
        state.counters["sounds_last"] = static_cast<double>(last.sounds);
        state.counters["heapKB_first"] = static_cast<double>(first.heapKb);
        state.counters["heapKB_last"] = static_cast<double>(last.heapKb);
        state.counters["rssKB_first"] = static_cast<double>(first.residentKb);
        state.counters["rssKB_second"] = static_cast<double>(second.residentKb);
        state.counters["rssKB_last"] = static_cast<double>(last.residentKb);
        state.counters["rss_over_second_pct"] = residentOverSecond * 100.0;
        state.counters["loop_s_first"] = first.seconds;
        state.counters["loop_s_last"] = last.seconds;
        state.counters["loop_s_slowest"] = slowest;
        state.counters["worst_growth_pct"] = worst * 100.0;
    }
}
BENCHMARK_CAPTURE(WholeGameLoops, nogl, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WholeGameLoops, gl, true)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
