// The soak: the whole game played by the autoplay loop after loop in one process (headless,
// without GL), from launch through every activity and back to the level map. After each loop
// it reads live nodes, cached textures, sounds, the heap in use and resident memory, and the wall-clock time of
// the loop; the counters give the first and the last loop and the worst growth over the first.
// The runner's own log of host calls is emptied after each loop, before the figures are read.
// Run from the build folder: `bench/bench_soak` (PUPPYDAY_SOAK_LOOPS=N for another count than
// 200; every 20th loop is printed on stderr).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/autoplay/Autoplay.h"
#include "platform/autoplay/SoakProbe.h"
#include "platform/session/SimulatedAdNetwork.h"
#include "platform/headless/HeadlessDriver.h"

namespace {

constexpr int kDefaultLoops = 200;
constexpr double kLoopLimit = 900.0;  // seconds of play one loop may take

int loopCount() {
    const char* text = std::getenv("PUPPYDAY_SOAK_LOOPS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultLoops;
}

void WholeGameLoops(benchmark::State& state) {
    const int loops = loopCount();
    for (auto _ : state) {
        HeadlessOptions options;
        options.seed = 1;
        options.quiet = true;
        HeadlessDriver driver(options);
        std::string error;
        if (!driver.boot(error)) {
            state.SkipWithError(error.c_str());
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
            driver.host().clearCalls();
            pd::SoakProbe probe = pd::SoakProbe::take();
            probe.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            probes.push_back(probe);
            if (loop == 1 || loop % 20 == 0) std::fprintf(stderr, "loop %3d: %s\n", loop, probe.describe().c_str());
        }
        const pd::SoakProbe& first = probes.front();
        const pd::SoakProbe& last = probes.back();
        double worst = 0.0, slowest = 0.0;
        for (const pd::SoakProbe& p : probes) {
            worst = std::max(worst, pd::SoakProbe::growth(first, p));
            slowest = std::max(slowest, p.seconds);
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
        state.counters["rssKB_last"] = static_cast<double>(last.residentKb);
        state.counters["loop_s_first"] = first.seconds;
        state.counters["loop_s_last"] = last.seconds;
        state.counters["loop_s_slowest"] = slowest;
        state.counters["worst_growth_pct"] = worst * 100.0;
    }
}
BENCHMARK(WholeGameLoops)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
