#include "platform/headless/HeadlessDriver.h"

#include <stb_image_write.h>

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
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Skeleton.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/KeyValueStore.h"
#include "host/SimulatedAdNetwork.h"
#include "platform/autoplay/Autoplay.h"
#include "platform/record/SessionRecorder.h"
#include "scenes/activities/ActivityScene.h"
#include "scenes/front/Ad_Popup.h"
#ifdef PUPPYDAY_HEADLESS_GL
#include "engine/render/gl/HeadlessDrawing.h"
#endif

using nlohmann::json;

struct HeadlessDriver::Drawing {
#ifdef PUPPYDAY_HEADLESS_GL
    std::unique_ptr<pd::HeadlessDrawing> gl;
#endif
    pd::NullRenderer counting;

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

std::string makeTemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/puppyday-run-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return ::mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

json vec(pd::Vec2 v) { return json::array({v.x, v.y}); }

/// The screen layer of `scene` as T, or null.
template <class T>
const T* layerOf(const pd::Scene* scene) {
    for (const auto& child : scene->getChildren()) {
        if (const T* layer = dynamic_cast<const T*>(child.get())) return layer;
    }
    return nullptr;
}

// What a node of a drawing kind shows beyond the common fields: a skeleton's file, tracks,
// hidden slots and the box of its pose; a particle system's file and live particles; a label's
// text; a progress bar's percentage.
void describeKind(const pd::Node* node, const pd::AffineTransform& parentToWorld, json& j) {
    if (const auto* skeleton = dynamic_cast<const pd::SkeletonNode*>(node)) {
        j["skeleton"] = skeleton->getFileName();
        json tracks = json::array();
        if (const pd::AnimationState* state = skeleton->getAnimationState()) {
            for (int track = 0; track < pd::AnimationState::kMaxTracks; ++track) {
                const pd::Animation* animation = state->getCurrent(track);
                if (!animation) continue;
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

HeadlessDriver::HeadlessDriver(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessDriver::~HeadlessDriver() {
    pd::Director& director = pd::Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    pd::AudioEngine::instance().stopAll();
    pd::TextureCache::instance().releaseAll();
    pd::SkeletonDataCache::instance().finishPreloads();
    drawing_.reset();
    pd::JavaBridge::setInstance(nullptr);
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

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

    if (options_.seed) {
        pd::SharedRandom::instance().seed(*options_.seed);
        pd::SystemRandom::seed(*options_.seed);
    } else {
        pd::SharedRandom::instance().seed(pd::SharedRandom::kDefaultSeed);
    }

    auto host = std::make_unique<SimulatedAdNetwork>();
    host_ = host.get();
    pd::JavaBridge::setInstance(std::move(host));
    pd::StartupTimeline& timeline = pd::StartupTimeline::instance();
    timeline.mark("services (files, settings, sound, host)");

    GameApplication::resetSharedState();
    pd::appInit(nullptr);
    pd::Application* app = pd::Application::getInstance();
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
    timeline.mark(hasGl() ? "GL context and renderer" : "counting renderer");
    director.setSurfaceSize(options_.surface);
    drawing_->renderer().setRecordsRuns(options_.recordDrawRuns);
    director.setRenderer(&drawing_->renderer());
    if (!app->applicationDidFinishLaunching()) {
        error = "the launch handler failed";
        return false;
    }
    timeline.mark("launch handler (first scene built)");
    return true;
}

void HeadlessDriver::frames(int count) {
    pd::Director& director = pd::Director::instance();
    for (int i = 0; i < count; ++i) {
        const auto started = std::chrono::steady_clock::now();
        director.tick(kFrame);
        // With GL the renderer has finished the frame's drawing by now.
        pd::StartupTimeline::instance().close("first frame drawn");
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        watchFrame(took.count() + inputMs_);
        inputMs_ = 0.0;
        if (options_.paceDecodingAhead) pace(started);
        // The network's clock is the director's: a stopped frame loop stops it too.
        if (host_) host_->update(director.getTotalTime());
        if (recorder_) recorder_->frameDone(host_);
    }
}

HeadlessDriver::StackState HeadlessDriver::stackState() {
    const pd::Director& director = pd::Director::instance();
    return {director.getRunningScene(), director.isSceneChangePending(), director.isInTransition()};
}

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
        watch_.peakPreloadedBytes = pd::TextureCache::instance().getPreloadedBytes();
        watch_.peakTextureScene = scene;
    }
    if (moreFill) {
        watch_.maxOverdraw = stats.overdraw();
        watch_.maxOverdrawPixels = stats.pixelsFilled;
        watch_.maxOverdrawScene = scene;
    }
}

void HeadlessDriver::pace(std::chrono::steady_clock::time_point frameStart) const {
    if (!pd::TextureCache::instance().isDecodingAhead() && !pd::SkeletonDataCache::instance().isParsingAhead()) return;
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
}

void HeadlessDriver::advance(double seconds) {
    if (seconds <= 0.0) return;
    frames(std::max(1, static_cast<int>(std::lround(seconds / static_cast<double>(kFrame)))));
}

namespace {

pd::Vec2 designToSurface(pd::Vec2 design) {
    const pd::Director& d = pd::Director::instance();
    const pd::Size surface = d.getSurfaceSize();
    const pd::Size visible = d.getVisibleSize();
    return {design.x * surface.width / visible.width, surface.height - design.y * surface.height / visible.height};
}

}  // namespace

void HeadlessDriver::touch(pd::TouchPhase phase, pd::Vec2 design, int touchId) {
    if (recorder_) recorder_->touch(phase, design, touchId);
    const auto started = std::chrono::steady_clock::now();
    pd::Director::instance().handleTouch(phase, touchId, designToSurface(design));
    inputMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void HeadlessDriver::press(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Began, design, touchId); }

void HeadlessDriver::move(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Moved, design, touchId); }

void HeadlessDriver::cancel(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Cancelled, design, touchId); }

void HeadlessDriver::release(pd::Vec2 design, int touchId) { touch(pd::TouchPhase::Ended, design, touchId); }

void HeadlessDriver::tap(pd::Vec2 design) {
    press(design);
    frames(1);
    release(design);
}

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

bool HeadlessDriver::autoplay(pd::Autoplay& autoplay, int loops, double maxSeconds, std::string& message,
                              const std::function<void()>& afterFrame) {
    const double end = time() + maxSeconds;
    const auto sink = [this](pd::TouchPhase phase, pd::Vec2 design) { touch(phase, design, kFirstTouch); };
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
        autoplay.frame(sink);
        frames(1);
        if (afterFrame) afterFrame();
    }
    return true;
}

bool HeadlessDriver::start(const std::string& name, bool keepDecodedAhead) {
    if (!keepDecodedAhead) pd::TextureCache::instance().dropPreloaded();
    pd::Scene* scene = GameApplication::createSceneNamed(name);
    if (!scene) return false;
    if (recorder_) recorder_->startScreen(name);
    pd::Director::instance().replaceScene(scene);
    jumping_ = true;
    frames(1);
    jumping_ = false;
    return true;
}

void HeadlessDriver::keyReleased(int keyCode) {
    if (recorder_) recorder_->keyReleased(keyCode);
    const auto started = std::chrono::steady_clock::now();
    pd::Director::instance().handleKeyReleased(keyCode);
    inputMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void HeadlessDriver::background() {
    if (recorder_) recorder_->background();
    if (auto* app = pd::Application::getInstance()) app->applicationDidEnterBackground();
}

void HeadlessDriver::foreground() {
    if (recorder_) recorder_->foreground();
    if (auto* app = pd::Application::getInstance()) app->applicationWillEnterForeground();
}

pd::RenderStats HeadlessDriver::lastFrameStats() const {
    return drawing_ ? drawing_->renderer().lastFrameStats() : pd::RenderStats{};
}

bool HeadlessDriver::hasGl() const { return drawing_ && drawing_->hasPixels(); }

bool HeadlessDriver::isEndRequested() const { return pd::Director::instance().isEndRequested(); }

double HeadlessDriver::time() const { return pd::Director::instance().getTotalTime(); }

std::string HeadlessDriver::sceneName(const pd::Scene* scene) {
    if (!scene) return "";
    // A screen is a scene holding one layer of the screen's class.
    for (const auto& child : scene->getChildren()) {
        const std::string name = child->getClassName();
        if (name != "Node" && name != "Layer") return name;
    }
    return scene->getName().empty() ? scene->getClassName() : scene->getName();
}

std::string HeadlessDriver::sceneStackProblem() const {
    const pd::Director& director = pd::Director::instance();
    if (director.isEndRequested()) return "";
    const std::vector<pd::Scene*> stack = director.getSceneStack();
    if (stack.empty()) return director.getFrameCount() == 0 ? "" : "no scene runs";  // the first waits a frame
    std::string names;
    for (const pd::Scene* s : stack) names += (names.empty() ? "" : " ") + sceneName(s);
    const std::string where = " (stack: " + names + ")";
    int popups = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (sceneName(stack[i]) != "Ad_Popup") continue;
        ++popups;
        if (i + 1 != stack.size()) return "a leave popup is not on top" + where;
        if (i == 0 || !layerOf<ActivityScene>(stack[i - 1])) return "a leave popup is not over an activity" + where;
    }
    if (popups > 1) return std::to_string(popups) + " leave popups" + where;
    if (stack.size() > 1 && popups == 0) return "scenes are suspended under no popup" + where;
    if (director.isInTransition()) return "";
    if (!stack.back()->isRunning()) return "the top scene is not running" + where;
    for (size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i]->isRunning()) return "a suspended scene still runs" + where;
    }
    if (const Ad_Popup* popup = layerOf<Ad_Popup>(stack.back()); popup && !popup->isAnswered()) {
        for (const auto& sound : pd::AudioEngine::instance().activeSounds()) {
            if (sound.file == "BGFSSound.mp3" && sound.state == pd::AudioEngine::State::Playing) {
                return "the music plays under the leave popup" + where;
            }
        }
    }
    return "";
}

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

json HeadlessDriver::dump() const {
    pd::Director& director = pd::Director::instance();
    json j;
    j["time"] = director.getTotalTime();
    j["frame"] = director.getFrameCount();
    j["scene"] = runningSceneName();
    json stack = json::array();
    for (const pd::Scene* s : director.getSceneStack()) stack.push_back(sceneName(s));
    j["stack"] = stack;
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
        json busiest = json::array();
        for (const pd::DrawRun& run : watch_.maxDrawCallsRuns) busiest.push_back(drawRunJson(run));
        j["frameStats"]["busiestFrame"] = {{"scene", watch_.maxDrawCallsScene}, {"runs", busiest}};
    }
    if (watch_.frames > 0) {
        j["frameStats"]["mostFilledFrame"] = {{"scene", watch_.maxOverdrawScene},
                                              {"pixelsFilled", std::llround(watch_.maxOverdrawPixels)},
                                              {"overdraw", std::round(watch_.maxOverdraw * 1000.0) / 1000.0}};
    }
    json scenes = json::array();
    for (const pd::Scene* s : director.getSceneStack()) scenes.push_back(nodeJson(s, pd::AffineTransform{}));
    j["nodes"] = scenes;

    auto number = [](double v) {
        // Whole numbers read as integers, so a dump shows LevelNo 3 rather than 3.0.
        return std::floor(v) == v && std::abs(v) < 1e15 ? json(static_cast<long long>(v)) : json(v);
    };
    json globals = json::object();
    for (const auto& g : GameApplication::describeGlobals()) {
        if (g.values.size() == 1) {
            globals[g.name] = g.isBool ? json(g.values[0] != 0.0) : number(g.values[0]);
        } else {
            json values = json::array();
            for (double v : g.values) values.push_back(number(v));
            globals[g.name] = values;
        }
    }
    j["globals"] = globals;

    json sounds = json::array();
    for (const auto& s : pd::AudioEngine::instance().activeSounds()) {
        sounds.push_back({{"id", s.id},
                          {"file", s.file},
                          {"loop", s.loop},
                          {"volume", s.volume},
                          {"state", s.state == pd::AudioEngine::State::Playing ? "playing" : "paused"}});
    }
    j["sounds"] = sounds;

    json calls = json::array();
    if (host_) {
        for (const auto& c : host_->getCalls()) {
            json args = json::array();
            for (const auto& a : c.args) {
                if (a.kind == pd::JavaArg::Kind::Int) args.push_back(a.intValue);
                else args.push_back(a.stringValue);
            }
            calls.push_back({{"class", c.className}, {"method", c.method}, {"signature", c.signature}, {"args", args}});
        }
    }
    j["hostCalls"] = calls;
    j["settings"] = pd::KeyValueStore::instance().snapshot();
    return j;
}

bool HeadlessDriver::screenshot(const std::string& path, std::string& error) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = drawing_ ? drawing_->renderer().readSurfacePixels(width, height) : std::vector<uint8_t>();
    if (pixels.empty() || width <= 0 || height <= 0) {
        error = "no pictures: the runner draws without GL (use --gl on a machine with EGL)";
        return false;
    }
    std::vector<uint8_t> png;
    auto sink = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(sink, &png, width, height, 4, pixels.data(), width * 4)) {
        error = "cannot encode the picture";
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
