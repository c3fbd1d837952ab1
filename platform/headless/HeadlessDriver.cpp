/*
 * Runs a full launch of the game without a window, steps it frame by frame, and turns the engine's
 * state into JSON or a PNG. boot() has to succeed before anything else is asked for: it puts the
 * services, the renderer and the application in place in a fixed order, and the destructor takes
 * them down again. Input goes through the session, while time moves in frames(), which ticks the
 * session, measures the tick and hands the result to watchFrame() for the running records. dump()
 * walks the scene stack through the helpers at the top and adds those records. Much of the state
 * belongs to process-wide engine singletons, so a second driver alive at the same time would
 * disturb the first.
 */
#include "platform/headless/HeadlessDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/AppInit.h"
#include "engine/platform/DiskFileSystem.h"
#include "engine/platform/SystemRandom.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/record/SessionRecorder.h"
#include "platform/session/SimulatedAdNetwork.h"
#ifdef PUPPYDAY_HEADLESS_GL
#include "engine/render/gl/HeadlessDrawing.h"
#endif

using nlohmann::json;

// Holds both possible renderers behind one choice. The counting one is a plain member, so there is
// something to draw into even when GL was not built in, not asked for, or not yet created.
struct HeadlessDriver::Drawing {
#ifdef PUPPYDAY_HEADLESS_GL
    std::unique_ptr<pd::HeadlessDrawing> gl;
#endif
    pd::NullRenderer counting;

    // Once a GL drawing exists it is used even if it fell back to counting by itself; whether real
    // pictures come out is a separate question that hasPixels() answers.
    pd::Renderer& renderer() {
#ifdef PUPPYDAY_HEADLESS_GL
        if (gl) return gl->renderer();
#endif
        return counting;
    }
    bool hasPixels() const {
#ifdef PUPPYDAY_HEADLESS_GL
        return gl && gl->hasPixels();
#else
        return false;
#endif
    }
};

namespace {

// Returns an empty string when the directory cannot be made, which boot() turns into its error. An
// unset TMPDIR and one set to nothing both lead to /tmp.
std::string makeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/puppyday-run-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer with its
    // own terminating zero and not the string's constant text.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

json vec(pd::Vec2 v) { return json::array({v.x, v.y}); }

// What a node of a drawing kind shows beyond the common fields: a skeleton's file, tracks,
// hidden slots and the box of its pose; a particle system's file and live particles; a label's
// text; a progress bar's percentage.
void describeKind(const pd::Node* node, const pd::AffineTransform& parentToWorld, json& j) {
    // Runs after nodeJson() has filled the common fields, because the skeleton case replaces the
    // "box" already written there. The casts are tried in order and the first match wins, so a
    // node gets the fields of one kind at most.
    if (const auto* skeleton = dynamic_cast<const pd::SkeletonNode*>(node)) {
        j["skeleton"] = skeleton->getFileName();
        json tracks = json::array();
        if (const pd::AnimationState* state = skeleton->getAnimationState()) {
            for (int track = 0; track < pd::AnimationState::kMaxTracks; ++track) {
                const pd::Animation* animation = state->getCurrent(track);
                if (!animation) continue;
                // Empty tracks are skipped, so an entry's place in the array is not its track
                // number. With animations on tracks 0 and 2, the second entry has index 1 but
                // "track" 2.
                tracks.push_back({{"track", track},
                                  {"animation", skeleton->getCurrentAnimationName(track)},
                                  {"time", state->getTrackTime(track)},
                                  {"ended", state->isComplete(track)}});
            }
        }
        j["tracks"] = tracks;
        json hidden = json::array();
        if (const pd::Skeleton* pose = skeleton->getSkeleton()) {
            for (const pd::Slot& slot : pose->slots()) {
                if (slot.color.a <= 0.0f) hidden.push_back(slot.data->name);
            }
        }
        j["hiddenSlots"] = hidden;
        // The pose decides a skeleton's box, not its content size.
        const pd::Rect box = parentToWorld.apply(skeleton->getBoundingBox());
        // The box goes through the parent's transform and not the node's own: getBoundingBox() is
        // taken to be in the parent's space already, and applying the node's position and scale
        // again would count them twice.
        j["box"] = json::array({box.getMinX(), box.getMinY(), box.size.width, box.size.height});
    } else if (const auto* particles = dynamic_cast<const pd::ParticleSystem*>(node)) {
        j["particles"] = {{"file", particles->getFileName()},
                          {"live", particles->getParticleCount()},
                          {"emitting", particles->isActive()}};
    } else if (const auto* label = dynamic_cast<const pd::Label*>(node)) {
        j["text"] = label->getString();
    } else if (const auto* bar = dynamic_cast<const pd::ProgressTimer*>(node)) {
        j["percentage"] = bar->getPercentage();
    }
}

// The game keeps some text as bytes (a settings key read from a damaged file, a host's
// answer). A JSON writer needs UTF-8 and throws on anything else, so what is not valid is
// written escaped (\xHH), and a dump never fails.
void makeValidUtf8(json& value) {
    // Lengths are enough to see a change: an escape such as \xFF takes four characters where the
    // broken byte took one, so text of equal length had nothing to escape and is left as it is.
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        std::string fixed = pd::escapeBrokenUtf8(text);
        if (fixed.size() != text.size()) text = std::move(fixed);
    } else if (value.is_array()) {
        for (json& element : value) makeValidUtf8(element);
    } else if (value.is_object()) {
        bool brokenKey = false;
        // Values are repaired in place during this pass, but keys cannot be changed inside a JSON
        // object, so broken ones are only noted here.
        for (auto it = value.begin(); it != value.end(); ++it) {
            makeValidUtf8(it.value());
            brokenKey = brokenKey || pd::escapeBrokenUtf8(it.key()).size() != it.key().size();
        }
        if (!brokenKey) return;
        // The object is rebuilt under escaped keys, moving the values that were already repaired.
        // If two keys end up with the same text, the one visited later replaces the earlier one.
        json fixed = json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            fixed[pd::escapeBrokenUtf8(it.key())] = std::move(it.value());
        value = std::move(fixed);
    }
}

// Describes a node and, by recursion, everything below it. Each level multiplies its own transform
// onto the parent's, so boxes come out in the coordinates of the root call, while position, scale
// and rotation stay relative to the parent.
json nodeJson(const pd::Node* node, const pd::AffineTransform& parentToWorld) {
    const pd::AffineTransform toWorld = parentToWorld * node->getNodeToParentTransform();
    const pd::Size size = node->getContentSize();
    const pd::Rect box = toWorld.apply(pd::Rect{0.0f, 0.0f, size.width, size.height});
    json j;
    j["class"] = node->getClassName();
    if (!node->getName().empty()) j["name"] = node->getName();
    if (const auto* sprite = dynamic_cast<const pd::Sprite*>(node)) {
        if (!sprite->getPictureName().empty()) j["picture"] = sprite->getPictureName();
    }
    j["position"] = vec(node->getPosition());
    j["scale"] = json::array({node->getScaleX(), node->getScaleY()});
    j["rotation"] = node->getRotation();
    j["opacity"] = node->getOpacity();
    j["visible"] = node->isVisible();
    j["z"] = node->getLocalZOrder();
    j["tag"] = node->getTag();
    j["anchor"] = vec(node->getAnchorPoint());
    j["box"] = json::array({box.getMinX(), box.getMinY(), box.size.width, box.size.height});
    describeKind(node, parentToWorld, j);
    json actions = json::array();
    for (const pd::Action* a : pd::Director::instance().getActionManager().getActionsOfTarget(node)) {
        actions.push_back(a->getName());
    }
    // Empty lists are left out here and for "scheduled" and "children", so a reader has to take a
    // missing key as none. A skeleton's "tracks" and "hiddenSlots" are written even when empty.
    if (!actions.empty()) j["actions"] = actions;
    json routines = json::array();
    for (const auto& t : pd::Director::instance().getScheduler().timersOfTarget(node)) {
        routines.push_back(t.key.describe());
    }
    if (!routines.empty()) j["scheduled"] = routines;
    json children = json::array();
    for (const pd::Node* child : node->getChildrenInDrawOrder()) children.push_back(nodeJson(child, toWorld));
    if (!children.empty()) j["children"] = children;
    return j;
}

}  // namespace

// Nothing of the game is started here; boot() does that, where a failure can be returned with a
// message.
HeadlessDriver::HeadlessDriver(HeadlessOptions options) : options_(std::move(options)) {
    pd::HostSession::releaseLargeBlocksOnFree();
}

// The order matters. The director lets go of its scenes and renderer, and the textures are
// released, while the drawing still exists; only then is the drawing destroyed. session_ is a
// member, so it outlives this whole body, and the host bridge is cleared before it goes.
HeadlessDriver::~HeadlessDriver() {
    pd::Director& director = pd::Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    pd::AudioEngine::instance().stopAll();
    pd::TextureCache::instance().releaseAll();
    pd::SkeletonDataCache::instance().finishPreloads();
    drawing_.reset();
    pd::JavaBridge::setInstance(nullptr);
    // Only a directory that boot() made itself is deleted; one given in the options stays with its
    // files. Errors go into a code that is ignored, as a failed clean-up should not throw out of a
    // destructor.
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

// Clears what an earlier run in the same process left behind, then installs the services, and only
// then creates the application. After a false return the driver should not be played, but it can
// still be destroyed, since the destructor copes with a missing drawing.
bool HeadlessDriver::boot(std::string& error) {
    if (options_.quiet) {
        pd::setLogSink([](pd::LogLevel, const std::string&, const std::string&) {});
    }
    pd::Director& director = pd::Director::instance();
    director.reset();
    pd::TextureCache::instance().releaseAll();
    // Parses ahead read the file system that is about to be replaced.
    pd::SkeletonDataCache::instance().finishPreloads();

    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = makeTemporaryDirectory();
        ownsDataDir_ = true;
        if (dataDir_.empty()) {
            error = "cannot make a temporary data directory";
            return false;
        }
    }
    const std::string assets = options_.assetDir.empty() ? std::string(PUPPYDAY_DEFAULT_ASSET_DIR) : options_.assetDir;
    pd::FileSystem::setInstance(std::make_unique<pd::DiskFileSystem>(assets, dataDir_));
    pd::KeyValueStore::instance().reload();
    pd::AudioEngine::instance().setDevice(std::make_unique<pd::HeadlessAudioDevice>());
    pd::AudioEngine::instance().reset();  // ids from 1, as in a new process

    // This tests whether a seed was given, not its value, so an explicit seed of 0 is honoured.
    // Without one the shared generator is put back to its fixed default, so that an earlier run's
    // draws do not carry over into this one.
    if (options_.seed) {
        pd::HostSession::seed(*options_.seed);
    } else {
        pd::SharedRandom::instance().seed(pd::SharedRandom::kDefaultSeed);
    }

    session_.installNetwork();
    pd::StartupTimeline& timeline = pd::StartupTimeline::instance();
    timeline.mark("services (files, settings, sound, host)");

    GameApplication::resetSharedState();
    pd::appInit(nullptr);
    pd::Application* app = pd::Application::getInstance();
    // The hook returns nothing to check, so its success is judged by whether an application
    // instance now exists.
    if (!app) {
        error = "the app-init hook made no application";
        return false;
    }
    app->initGLContextAttrs();

    drawing_ = std::make_unique<Drawing>();
#ifdef PUPPYDAY_HEADLESS_GL
    if (options_.gl) drawing_->gl = pd::HeadlessDrawing::create(true);  // falls back to counting itself
#else
    if (options_.gl) pd::log(pd::LogLevel::Warning, "headless", "built without GL: running without pictures");
#endif
    // The label follows what was really obtained: a run that asked for GL but got no pixels is
    // marked as counting.
    timeline.mark(hasGl() ? "GL context and renderer" : "counting renderer");
    director.setSurfaceSize(options_.surface);
    drawing_->renderer().setRecordsRuns(options_.recordDrawRuns);
    // The launch handler builds the first scene, so the surface size, the run recording and the
    // renderer all have to be in place before it is called.
    director.setRenderer(&drawing_->renderer());
    if (!app->applicationDidFinishLaunching()) {
        error = "the launch handler failed";
        return false;
    }
    timeline.mark("launch handler (first scene built)");
    return true;
}

// The one place where game time advances; taps, drags, jumps and autoplay all come through here. A
// count of zero or less runs nothing.
void HeadlessDriver::frames(int count) {
    for (int i = 0; i < count; ++i) {
        const auto started = std::chrono::steady_clock::now();
        session_.tick(kFrame);
        // With GL the renderer has finished the frame's drawing by now.
        pd::StartupTimeline::instance().close("first frame drawn");
        // The time is taken before pace() can sleep, so waiting never shows up as a slow frame.
        // The time spent on input since the last frame is added: a 3 ms touch handler followed by
        // a 5 ms tick is reported as 8 ms.
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        watchFrame(took.count() + session_.takeInputMs());
        if (options_.paceDecodingAhead) pace(started);
        session_.frameDone();
    }
}

HeadlessDriver::StackState HeadlessDriver::stackState() {
    const pd::Director& director = pd::Director::instance();
    return {director.getRunningScene(), director.isSceneChangePending(), director.isInTransition()};
}

// Updates the records for one finished frame. `ms` may be set to zero on the way, which keeps the
// frame out of the time records while its draw calls, texture bytes and overdraw still count.
void HeadlessDriver::watchFrame(double ms) {
    ++watch_.frames;
    const StackState stack = stackState();
    // A fade's frames count whole: the incoming scene's first draw falls in its middle.
    const bool changedScene = stack != lastStack_ || stack.inTransition;
    lastStack_ = stack;
    if (jumping_) {
        // A jump builds and first draws a screen with nothing made ahead: no scene change of
        // the game's own, so it is kept apart from the worst frame.
        watch_.worstJumpMs = std::max(watch_.worstJumpMs, ms);
        ms = 0.0;
    } else if (watch_.frames == 1 && pd::Director::instance().getFrameCount() == 1) {
        // The launch's first frame builds the splash from nothing: the cold start, no change of
        // scene, so it is kept apart too.
        watch_.launchFrameMs = ms;
        ms = 0.0;
    }
    if (changedScene && ms > watch_.worstChangeMs) {
        watch_.worstChangeMs = ms;
        watch_.worstChangeScene = runningSceneName();
    }
    const pd::RenderStats stats = lastFrameStats();
    const size_t drawCalls = stats.drawCalls;
    const size_t textureBytes = pd::TextureCache::instance().getTotalBytes();
    // The comparisons are strict, so on a tie the screen that reached the value first keeps the
    // record. Most of the work below, the scene's name included, is skipped when no record falls.
    const bool worse = ms > watch_.worstFrameMs;
    const bool moreCalls = drawCalls > watch_.maxDrawCalls;
    const bool moreBytes = textureBytes > watch_.peakTextureBytes;
    const bool moreFill = stats.overdraw() > watch_.maxOverdraw;
    if (!worse && !moreCalls && !moreBytes && !moreFill) return;
    const std::string scene = runningSceneName();
    if (worse) {
        watch_.worstFrameMs = ms;
        watch_.worstFrameScene = scene;
    }
    if (moreCalls) {
        watch_.maxDrawCalls = drawCalls;
        watch_.maxDrawCallsScene = scene;
        if (options_.recordDrawRuns) watch_.maxDrawCallsRuns = drawing_->renderer().lastFrameRuns();
    }
    if (moreBytes) {
        watch_.peakTextureBytes = textureBytes;
        // This is the share of decoded-ahead pictures at the moment of the texture peak, not a
        // peak of its own; it must be read together with the total.
        watch_.peakPreloadedBytes = pd::TextureCache::instance().getPreloadedBytes();
        watch_.peakTextureScene = scene;
    }
    if (moreFill) {
        watch_.maxOverdraw = stats.overdraw();
        watch_.maxOverdrawPixels = stats.pixelsFilled;
        watch_.maxOverdrawScene = scene;
        watch_.maxOverdrawAt = time();
    }
}

// The wait is measured from the frame's start: a frame that took 5 ms sleeps for about 11.7 ms,
// and one that took 20 ms does not sleep, as the moment has already passed.
void HeadlessDriver::pace(std::chrono::steady_clock::time_point frameStart) const {
    if (!pd::TextureCache::instance().isDecodingAhead() && !pd::SkeletonDataCache::instance().isParsingAhead()) return;
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
}

// For example, 0.1 s gives 6 frames, while 0.005 s is 0.3 of a frame, rounds to 0 and is raised to
// 1. Zero and negative times run nothing.
void HeadlessDriver::advance(double seconds) {
    if (seconds <= 0.0) return;
    frames(std::max(1, static_cast<int>(std::lround(seconds / static_cast<double>(kFrame)))));
}

// Passes the touch on without running a frame, so the caller decides how much game time lies
// between one touch and the next.
void HeadlessDriver::touch(pd::TouchPhase phase, pd::Vec2 design, int touchId) {
    session_.touchAtDesign(phase, design, touchId);
}

void HeadlessDriver::press(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Began, design, touchId); }

void HeadlessDriver::move(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Moved, design, touchId); }

void HeadlessDriver::cancel(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Cancelled, design, touchId); }

void HeadlessDriver::release(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Ended, design, touchId); }

// No frame follows the release, so a caller who wants to see what the tap led to has to advance
// afterwards.
void HeadlessDriver::tap(pd::Vec2 design) {
    press(design);
    frames(1);
    release(design);
}

// From x = 100 to x = 200 in 4 steps, the finger moves to 125, 150, 175 and 200 with a frame after
// each, which makes 5 frames with the one after the press. Steps below 1 count as 1, which avoids
// a division by zero and still brings the finger to `to`.
void HeadlessDriver::drag(pd::Vec2 from, pd::Vec2 to, int steps) {
    steps = std::max(1, steps);
    press(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        move(from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
        frames(1);
    }
    release(to);
}

// `loops` is compared with the total that `autoplay` already holds, so an object that has done 2
// loops and is given 3 plays one more. The loop count is tested before the failures, so a last
// loop finished just as time runs out still succeeds.
bool HeadlessDriver::autoplay(pd::Autoplay& autoplay, int loops, double maxSeconds, std::string& message,
                              const std::function<void()>& afterFrame) {
    // The limit is in the game's own clock, so a slow machine gets as many frames as a fast one.
    const double end = time() + maxSeconds;
    session_.setAutoplay(&autoplay);
    // Detaches the caller's autoplay on every way out, the early returns and exceptions included,
    // so the session keeps no pointer to an object that may be gone afterwards.
    struct Stop {
        pd::HostSession& session;
        ~Stop() { session.setAutoplay(nullptr); }
    } stop{session_};
    while (autoplay.loopsDone() < loops) {
        if (autoplay.isStuck()) {
            message = autoplay.message();
            return false;
        }
        if (isEndRequested()) {
            message = "the game asked to end on " + autoplay.whereNow();
            return false;
        }
        if (time() >= end) {
            message = "autoplay out of time on " + autoplay.whereNow();
            return false;
        }
        const int loopsBefore = autoplay.loopsDone();
        session_.autoplayStep();
        frames(1);
        if (afterFrame) afterFrame();
        // The record of host calls is the runner's, for dumps, and grows by a few hundred a
        // loop: a long play keeps only the calls of the loop it is in (and ends with the last).
        if (autoplay.loopsDone() > loopsBefore && autoplay.loopsDone() < loops) startHostCallRecord();
    }
    return true;
}

// The drop comes before the new scene is built, so that anything the scene decodes ahead for
// itself is kept. It also means that an unknown name returns false with the earlier pictures
// already dropped. The recorder hears of the jump only once the name has proved valid.
bool HeadlessDriver::start(const std::string& name, bool keepDecodedAhead) {
    if (!keepDecodedAhead) pd::TextureCache::instance().dropPreloaded();
    pd::Scene* scene = GameApplication::createSceneNamed(name);
    if (!scene) return false;
    if (pd::SessionRecorder* recorder = session_.recorder()) recorder->startScreen(name);
    pd::Director::instance().replaceScene(scene);
    // Set around this single frame so that watchFrame() books its time as a jump; left on, it
    // would keep all later frames out of the worst-frame record.
    jumping_ = true;
    frames(1);
    jumping_ = false;
    return true;
}

void HeadlessDriver::keyReleased(int keyCode) { session_.keyReleased(keyCode); }

void HeadlessDriver::background() { session_.enterBackground(); }

void HeadlessDriver::foreground() { session_.enterForeground(); }

// Before boot() has made a drawing the counters are simply zero, which lets dump() be called at
// that stage too.
pd::RenderStats HeadlessDriver::lastFrameStats() const {
    return drawing_ ? drawing_->renderer().lastFrameStats() : pd::RenderStats{};
}

bool HeadlessDriver::hasGl() const { return drawing_ && drawing_->hasPixels(); }

size_t HeadlessDriver::hostCallsKept() const { return session_.network() ? session_.network()->getCalls().size() : 0; }

bool HeadlessDriver::isEndRequested() const { return pd::Director::instance().isEndRequested(); }

double HeadlessDriver::time() const { return pd::Director::instance().getTotalTime(); }

std::string HeadlessDriver::sceneName(const pd::Scene* scene) { return pd::HostSession::sceneName(scene); }

std::string HeadlessDriver::sceneStackProblem() const { return GameApplication::sceneStackProblem(); }

std::string HeadlessDriver::runningSceneName() const { return sceneName(pd::Director::instance().getRunningScene()); }

namespace {

json drawRunJson(const pd::DrawRun& run) {
    const char* blend = run.blend == pd::BlendFunc::alphaBlend() ? "alpha"
                        : run.blend == pd::BlendFunc::additive() ? "additive"
                        : run.blend == pd::BlendFunc::opaque()   ? "opaque"
                                                                 : "other";
    return {{"texture", run.texture}, {"blend", blend}, {"quads", run.quads}};
}

}  // namespace

// Reads state without running a frame, so two dumps in a row describe the same moment. Parts that
// need a drawing or a network are guarded and come out as "none" or empty when there is none yet.
json HeadlessDriver::dump() const {
    pd::Director& director = pd::Director::instance();
    json j;
    j["time"] = director.getTotalTime();
    j["frame"] = director.getFrameCount();
    j.update(pd::HostSession::stackJson());
    j["inTransition"] = director.isInTransition();
    j["frameLoopRunning"] = director.isAnimating();
    j["endRequested"] = director.isEndRequested();
    j["renderer"] = drawing_ ? drawing_->renderer().describe() : "none";
    const pd::RenderStats stats = lastFrameStats();
    j["frameStats"] = {{"drawCalls", stats.drawCalls},
                       {"quads", stats.quads},
                       {"textureBinds", stats.textureBinds},
                       {"pixelsFilled", std::llround(stats.pixelsFilled)},
                       {"overdraw", std::round(stats.overdraw() * 1000.0) / 1000.0},
                       {"textureBytes", pd::TextureCache::instance().getTextureBytes()},
                       {"textures", pd::TextureCache::instance().getTextureCount()}};
    json largest = json::array();
    for (const auto& [name, bytes] : pd::TextureCache::instance().largestTextures(8)) {
        largest.push_back({{"name", name}, {"bytes", bytes}});
    }
    j["frameStats"]["largestTextures"] = largest;
    if (drawing_ && options_.recordDrawRuns) {
        json runs = json::array();
        for (const pd::DrawRun& run : drawing_->renderer().lastFrameRuns()) runs.push_back(drawRunJson(run));
        j["frameStats"]["runs"] = runs;
        // Unlike "runs", which belongs to the last frame, these are the runs kept by watchFrame()
        // for the frame with the most draw calls since the watch began.
        json busiest = json::array();
        for (const pd::DrawRun& run : watch_.maxDrawCallsRuns) busiest.push_back(drawRunJson(run));
        j["frameStats"]["busiestFrame"] = {{"scene", watch_.maxDrawCallsScene}, {"runs", busiest}};
    }
    // Left out until a frame has been watched, which is also the case right after
    // resetFrameWatch().
    if (watch_.frames > 0) {
        j["frameStats"]["mostFilledFrame"] = {{"scene", watch_.maxOverdrawScene},
                                              {"at", std::round(watch_.maxOverdrawAt * 1000.0) / 1000.0},
                                              {"pixelsFilled", std::llround(watch_.maxOverdrawPixels)},
                                              {"overdraw", std::round(watch_.maxOverdraw * 1000.0) / 1000.0}};
    }
    json scenes = json::array();
    // The whole stack is written, suspended scenes included. Each scene starts from the identity
    // transform, so its own transform is the first one applied.
    for (const pd::Scene* s : director.getSceneStack()) scenes.push_back(nodeJson(s, pd::AffineTransform{}));
    j["nodes"] = scenes;

    j["globals"] = pd::HostSession::globalsJson();
    j["sounds"] = pd::HostSession::soundsJson();

    json calls = json::array();
    if (const SimulatedAdNetwork* network = session_.network()) {
        for (const auto& c : network->getCalls()) {
            json args = json::array();
            for (const auto& a : c.args) {
                // Integers stay JSON numbers and every other kind is written as text, so an
                // expectation has to compare 5 and "5" as different values.
                if (a.kind == pd::JavaArg::Kind::Int)
                    args.push_back(a.intValue);
                else
                    args.push_back(a.stringValue);
            }
            calls.push_back({{"class", c.className}, {"method", c.method}, {"signature", c.signature}, {"args", args}});
        }
    }
    j["hostCalls"] = calls;
    j["settings"] = pd::KeyValueStore::instance().snapshot();
    // This has to come last, when all the text is in the tree; anything added after it could still
    // make writing the JSON throw.
    makeValidUtf8(j);
    return j;
}

bool HeadlessDriver::screenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels =
        drawing_ ? drawing_->renderer().readSurfacePixels(width, height) : std::vector<uint8_t>();
    // Covers a driver that was not booted as well as a renderer that gives no pixels, since both
    // leave the buffer empty.
    if (pixels.empty() || width <= 0 || height <= 0) {
        error = "no pictures: the runner draws without GL (use --gl on a machine with EGL)";
        return false;
    }
    const std::vector<uint8_t> png = pd::PngEncoder::encode(pixels, width, height);
    if (png.empty()) {
        error = "cannot encode the picture";
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // One check serves for two failures: if the file could not be opened, the stream is already in
    // a failed state and the write does nothing.
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
