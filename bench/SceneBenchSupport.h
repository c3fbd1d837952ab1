// SceneBenchSupport: measures a whole scene of the game at one moment of its play. A moment is
// a short scenario in the runner's own language that brings the game there (usually `start
// NAME` and a few touches); the benchmark then times whole frames on the headless driver's
// virtual clock (update and draw submission, no GL) and reports the draw calls and quads of the
// last frame. A second benchmark per scene times its creation. One driver per benchmark; game
// thread only. Scene files add their moments with PUPPYDAY_SCENE_MOMENT.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/headless/Scenario.h"
#include "scenes/ScenePictures.h"

namespace scenebench {

/// Plays `script` on a booted driver, its screenshots and dumps going to `outputDir`; false
/// (and the benchmark skipped with the reason) when the script fails.
inline bool playScript(benchmark::State& state, HeadlessDriver& driver, const char* script,
                       const std::string& outputDir) {
    std::string error;
    Scenario scenario;
    if (!scenario.parse(script, error)) {
        state.SkipWithError(("the moment does not parse: " + error).c_str());
        return false;
    }
    const Scenario::Result result = scenario.run(driver, outputDir);
    if (!result.ok) {
        state.SkipWithError(
            ("the moment failed at line " + std::to_string(result.line) + ": " + result.message).c_str());
        return false;
    }
    return true;
}

/// Boots a quiet, seeded driver and plays `script`; false (and the benchmark skipped with the
/// reason) when the game does not start or the script fails.
inline bool reachMoment(benchmark::State& state, HeadlessDriver& driver, const char* script) {
    std::string error;
    if (!driver.boot(error)) {
        state.SkipWithError(("the game did not start: " + error).c_str());
        return false;
    }
    return playScript(state, driver, script, "");
}

inline HeadlessOptions benchOptions(bool gl = false) {
    HeadlessOptions options;
    options.seed = 1;
    options.quiet = true;
    options.gl = gl;
    return options;
}

constexpr double kMiB = 1024.0 * 1024.0;

/// The calling thread's CPU time in milliseconds: what a build cost the game thread, apart from
/// the time a busy machine kept it waiting for a core.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The CPU time of every thread of the process in milliseconds: what a build cost all the
/// cores, the decoding threads' share included.
inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// CPU per frame at the moment, with the last frame's draw calls, quads, pixels filled and
/// overdraw as counters.
}  // namespace scenebench

inline void BM_SceneFrameOn(benchmark::State& state, const char* script, bool gl) {
    HeadlessDriver driver(scenebench::benchOptions(gl));
    if (!scenebench::reachMoment(state, driver, script)) return;
    // Each frame's wall time too: the median stands where a busy machine's stalls would skew
    // the mean.
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        driver.frames(1);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!frameMs.empty()) {
        std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2),
                         frameMs.end());
        state.counters["medianFrameMs"] = frameMs[frameMs.size() / 2];
    }
    const pd::RenderStats stats = driver.lastFrameStats();
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    state.counters["quads"] = static_cast<double>(stats.quads);
    state.counters["pixelsFilled"] = stats.pixelsFilled;
    state.counters["overdraw"] = stats.overdraw();
    state.counters["textureMiB"] = static_cast<double>(pd::TextureCache::instance().getTotalBytes()) / scenebench::kMiB;
    if (gl && !driver.hasGl()) state.SkipWithError("no GL on this machine");
}

inline void BM_SceneFrame(benchmark::State& state, const char* script) { BM_SceneFrameOn(state, script, false); }

/// The same frames drawn with GL (the driver finishes each one), so the time is what filling
/// the pixels costs on this machine's rasteriser too: run with --benchmark_repetitions for
/// the median.
inline void BM_SceneFrameGl(benchmark::State& state, const char* script) { BM_SceneFrameOn(state, script, true); }

/// The creation of the screen `scene` by `start` (one frame included): the first time with
/// its pictures decoded ahead as the screen before it does (decodedAheadMs), the first time
/// with nothing decoded (cold pictures, on a fresh data directory: coldMs, coldCpuMs the game
/// thread's CPU time of it, which a busy machine inflates far less, and coldAllCpuMs every
/// thread's, the decoding still going on after the build included), the first time on a fresh
/// data directory with the pictures decoded (freshDataMs), and then warm.
inline void BM_SceneBuild(benchmark::State& state, const char* scene) {
    std::string error;
    // The first creation as the game makes it: the screen before had the scene's pictures
    // decoded ahead (ScenePictures), so what is left is building the nodes.
    double ahead = 0.0;
    {
        HeadlessDriver driver(scenebench::benchOptions());
        if (!driver.boot(error)) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            return;
        }
        ScenePictures::preloadFor(scene);
        pd::TextureCache::instance().finishPreloads();
        const auto aheadStart = std::chrono::steady_clock::now();
        driver.start(scene, true);
        ahead = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aheadStart).count();
    }
    HeadlessDriver driver(scenebench::benchOptions());
    if (!driver.boot(error)) {
        state.SkipWithError(("the game did not start: " + error).c_str());
        return;
    }
    const auto coldStart = std::chrono::steady_clock::now();
    const double coldCpuStart = scenebench::threadCpuMs();
    const double coldAllCpuStart = scenebench::processCpuMs();
    if (!driver.start(scene)) {
        state.SkipWithError((std::string("no screen is called ") + scene).c_str());
        return;
    }
    const std::chrono::duration<double, std::milli> cold = std::chrono::steady_clock::now() - coldStart;
    const double coldCpu = scenebench::threadCpuMs() - coldCpuStart;
    // What the other threads still decode then (for this screen or the next) is part of what
    // the build cost the cores.
    pd::TextureCache::instance().finishPreloads();
    pd::SkeletonDataCache::instance().finishPreloads();
    const double coldAllCpu = scenebench::processCpuMs() - coldAllCpuStart;
    // The same first creation with the pictures already decoded: what the scene itself costs
    // on a fresh data directory (settings it stores at its first visit included).
    std::error_code ignored;
    std::filesystem::remove(driver.dataDir() + "/" + pd::KeyValueStore::kFileName, ignored);
    pd::KeyValueStore::instance().reload();
    const auto freshStart = std::chrono::steady_clock::now();
    driver.start(scene);
    const std::chrono::duration<double, std::milli> fresh = std::chrono::steady_clock::now() - freshStart;
    for (auto _ : state) driver.start(scene);
    state.counters["coldMs"] = cold.count();
    state.counters["coldCpuMs"] = coldCpu;
    state.counters["coldAllCpuMs"] = coldAllCpu;
    state.counters["decodedAheadMs"] = ahead;
    state.counters["freshDataMs"] = fresh.count();
    state.counters["textureMiB"] = static_cast<double>(pd::TextureCache::instance().getTotalBytes()) / scenebench::kMiB;
}

/// A whole play-through of the scenario file `path` (`withGl`: with GL where this machine has
/// it, so uploads, mipmaps and released CPU copies count as on a device): the worst frame of
/// a scene change (worstChangeMs: the frames that ask for or put on one, and a fade's) and the worst
/// frame of all in
/// wall-clock time (scene changes and the touches handled before the frame included), the most
/// draw calls of any frame and the peak texture memory, each with the screen it happened on in
/// the label. While anything is decoded ahead the frames keep a device's pace, so the worker
/// has the time it would have there. The launch's first frame (launchFrameMs: the cold start)
/// and a `start` line's jump to a screen built with nothing decoded ahead (startJumpMs) are no
/// scene changes of the game's and are reported apart. One iteration is one play.
inline void BM_ScenePlayThrough(benchmark::State& state, const char* path, bool withGl) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        state.SkipWithError((std::string("cannot read ") + path).c_str());
        return;
    }
    FrameWatch watch;
    bool gl = false;
    std::string error;
    for (auto _ : state) {
        HeadlessOptions options = scenebench::benchOptions(withGl);
        options.paceDecodingAhead = true;
        HeadlessDriver driver(options);
        // The fresh data directory, removed with the driver, takes the script's screenshots.
        if (!driver.boot(error)) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            return;
        }
        if (!scenebench::playScript(state, driver, text.str().c_str(), driver.dataDir())) return;
        watch = driver.frameWatch();
        gl = driver.hasGl();
    }
    state.counters["worstFrameMs"] = watch.worstFrameMs;
    state.counters["worstChangeMs"] = watch.worstChangeMs;
    state.counters["startJumpMs"] = watch.worstJumpMs;
    state.counters["launchFrameMs"] = watch.launchFrameMs;
    state.counters["maxDrawCalls"] = static_cast<double>(watch.maxDrawCalls);
    state.counters["peakTextureMiB"] = static_cast<double>(watch.peakTextureBytes) / scenebench::kMiB;
    state.counters["peakPreloadMiB"] = static_cast<double>(watch.peakPreloadedBytes) / scenebench::kMiB;
    state.counters["maxOverdraw"] = watch.maxOverdraw;
    state.counters["maxPixelsFilled"] = watch.maxOverdrawPixels;
    state.SetLabel(std::string(gl ? "gl" : "no gl") + "; worst frame in " + watch.worstFrameScene +
                   ", worst scene change to " + watch.worstChangeScene + ", most calls in " + watch.maxDrawCallsScene +
                   ", peak memory in " + watch.peakTextureScene + ", most fill in " + watch.maxOverdrawScene);
}

/// Registers "<Scene>/frame/<moment>" and, once per scene file, "<Scene>/build".
#define PUPPYDAY_SCENE_MOMENT(scene, moment, script) \
    BENCHMARK_CAPTURE(BM_SceneFrame, scene##_##moment, script)->Unit(benchmark::kMicrosecond)
/// Registers "BM_SceneFrameGl/<Scene>_<moment>": the moment's frames drawn with GL.
#define PUPPYDAY_SCENE_MOMENT_GL(scene, moment, script) \
    BENCHMARK_CAPTURE(BM_SceneFrameGl, scene##_##moment, script)->Unit(benchmark::kMicrosecond)
#define PUPPYDAY_SCENE_BUILD(scene) \
    BENCHMARK_CAPTURE(BM_SceneBuild, scene##_build, #scene)->Unit(benchmark::kMicrosecond)
/// Registers "BM_ScenePlayThrough/<name>_gl" and "..._nogl" for tests/scenarios/<name>.scenario:
/// with GL the figures include uploads (and the driver finishing each frame), without it they
/// are the game's own CPU.
#define PUPPYDAY_SCENE_PLAY_THROUGH(name)                                                                   \
    BENCHMARK_CAPTURE(BM_ScenePlayThrough, name##_gl, PUPPYDAY_SCENARIO_DIR "/" #name ".scenario", true)    \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->Iterations(1);                                                                                    \
    BENCHMARK_CAPTURE(BM_ScenePlayThrough, name##_nogl, PUPPYDAY_SCENARIO_DIR "/" #name ".scenario", false) \
        ->Unit(benchmark::kMillisecond)                                                                     \
        ->Iterations(1)
