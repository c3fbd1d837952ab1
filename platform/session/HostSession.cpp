/*
 * Feeds one game session through the engine's singletons, frame by frame: touches, keys, time and
 * trips to the background. Input reaches the recorder, when one is set, before the engine, so what
 * is recorded keeps the order in which the game met it. A frame runs the autoplay, the director,
 * the network on the director's new total time and then the recorder; the call log is emptied
 * last, because the recorder reads it first. The JSON helpers read the engine's state and no
 * member of the session.
 */
#include "platform/session/HostSession.h"

#include <chrono>
#include <cmath>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Application.h"
#include "engine/platform/SystemRandom.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/SimulatedAdNetwork.h"

namespace pd {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The bound of 1e15 keeps the cast within long long and in the range where a double holds whole
// numbers exactly. 2.5 stays a double, and so do infinity, which fails the bound, and NaN, which
// never equals its own floor.
nlohmann::json number(double v) {
    // Whole numbers read as integers, so a dump shows LevelNo 3 rather than 3.0.
    return std::floor(v) == v && std::abs(v) < 1e15 ? nlohmann::json(static_cast<long long>(v)) : nlohmann::json(v);
}

}  // namespace

HostSession::HostSession(Options options) : options_(options) {}

void HostSession::seed(uint32_t seed) {
    SharedRandom::instance().seed(seed);
    SystemRandom::seed(seed);
}

void HostSession::releaseLargeBlocksOnFree() {
#ifdef __GLIBC__
    // A fixed threshold: blocks of a megabyte or more are mapped on their own and unmapped when
    // freed (the default threshold rises to the largest block freed, so big pictures end up in
    // the heap and stay there). Decoding reuses its large buffers itself (PixelBuffers).
    constexpr int kLargeBlockBytes = 1 << 20;
    // The game thread, the picture worker and the driver's threads share two arenas, so memory
    // freed by one thread is there for the others.
    constexpr int kArenas = 2;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

SimulatedAdNetwork& HostSession::installNetwork() {
    auto network = std::make_unique<SimulatedAdNetwork>();
    // The raw pointer is taken before the move, which leaves the unique_ptr null.
    network_ = network.get();
    JavaBridge::setInstance(std::move(network));
    return *network_;
}

// Both kinds of touch end here, already in surface pixels. The time the engine spends on them adds
// up in inputMs_ until takeInputMs() collects it.
void HostSession::deliver(TouchPhase phase, int touchId, Vec2 pixels) {
    const auto started = Clock::now();
    Director::instance().handleTouch(phase, touchId, pixels);
    inputMs_ += msSince(started);
}

// This finger has id 0, apart from the autoplay's kFirstTouch. Phases other than Began and Moved
// count as lifted, which is what enterBackground() asks about.
void HostSession::touch(TouchPhase phase, Vec2 pixels) {
    if (recorder_) recorder_->touch(phase, Director::instance().surfaceToDesign(pixels));
    fingerDown_ = phase == TouchPhase::Began || phase == TouchPhase::Moved;
    deliver(phase, 0, pixels);
}

// The reverse of touch(): the recorder gets the design point as given and the engine gets the
// converted one. fingerDown_ is left alone, so enterBackground() does not cancel these fingers.
void HostSession::touchAtDesign(TouchPhase phase, Vec2 design, int touchId) {
    if (recorder_) recorder_->touch(phase, design, touchId);
    deliver(phase, touchId, Director::instance().designToSurface(design));
}

void HostSession::keyReleased(int keyCode) {
    if (recorder_) recorder_->keyReleased(keyCode);
    const auto started = Clock::now();
    Director::instance().handleKeyReleased(keyCode);
    inputMs_ += msSince(started);
}

double HostSession::takeInputMs() {
    const double ms = inputMs_;
    inputMs_ = 0.0;
    return ms;
}

void HostSession::frame(float dt) {
    autoplayStep();
    tick(dt);
    frameDone();
}

void HostSession::autoplayStep() {
    if (!autoplay_) return;
    // Going through touchAtDesign() has the autoplay's touches recorded and timed like other
    // input.
    autoplay_->frame([this](TouchPhase phase, Vec2 design) { touchAtDesign(phase, design, kFirstTouch); });
}

void HostSession::tick(float dt) {
    Director& director = Director::instance();
    // With an interval of 1/60 s, a frame that took 0.05 s still advances the game by 1/60 s while
    // recording.
    director.tick(recorder_ ? director.getAnimationInterval() : dt);
}

void HostSession::frameDone() {
    // The network's callbacks run here, after the tick, so calls the game makes inside them are in
    // the log before the recorder looks at this frame.
    if (network_) network_->update(Director::instance().getTotalTime());
    if (recorder_) recorder_->frameDone(network_);
    if (network_ && !options_.keepsHostCalls) {
        network_->clearCalls();
        if (recorder_) recorder_->hostLogCleared();
    }
}

void HostSession::restartHostCalls(const std::string& dumpFile) {
    if (!network_) return;
    // The recorder is told while the old calls are still in the log; after clearCalls() it could
    // not read them.
    if (recorder_) recorder_->hostLogRestarting(network_, dumpFile);
    network_->clearCalls();
}

void HostSession::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    // Sent through touch(), so the cancel is recorded ahead of the background mark and clears
    // fingerDown_. The point is only a placeholder.
    if (fingerDown_ && options_.cancelsFingerOnBackground) touch(TouchPhase::Cancelled, {0.0f, 0.0f});
    if (recorder_) recorder_->background();
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HostSession::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    if (recorder_) recorder_->foreground();
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

std::string HostSession::sceneName(const Scene* scene) { return GameApplication::sceneName(scene); }

nlohmann::json HostSession::stackJson() {
    const Director& director = Director::instance();
    nlohmann::json stack = nlohmann::json::array();
    for (const Scene* s : director.getSceneStack()) stack.push_back(sceneName(s));
    return {{"scene", sceneName(director.getRunningScene())}, {"stack", stack}};
}

// A global with one value becomes a plain value, any other count an array: {3} gives 3 and {1,
// 2.5} gives [1, 2.5]. isBool matters only for the single value.
nlohmann::json HostSession::globalsJson() {
    nlohmann::json globals = nlohmann::json::object();
    for (const auto& g : GameApplication::describeGlobals()) {
        if (g.values.size() == 1) {
            globals[g.name] = g.isBool ? nlohmann::json(g.values[0] != 0.0) : number(g.values[0]);
        } else {
            nlohmann::json values = nlohmann::json::array();
            for (double v : g.values) values.push_back(number(v));
            globals[g.name] = values;
        }
    }
    return globals;
}

nlohmann::json HostSession::soundsJson() {
    nlohmann::json sounds = nlohmann::json::array();
    for (const auto& s : AudioEngine::instance().activeSounds()) {
        sounds.push_back({{"id", s.id},
                          {"file", s.file},
                          {"loop", s.loop},
                          {"volume", s.volume},
                          {"state", s.state == AudioEngine::State::Playing ? "playing" : "paused"}});
    }
    return sounds;
}

}  // namespace pd
