#include "app/GameApplication.h"

#include <memory>
#include <string>

#include "app/FirstScene.h"
#include "state/Globals.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Director.h"
#include "engine/platform/AppInit.h"
#include "host/BannerFit.h"
#include "scenes/SceneRoutes.h"

namespace {

// The single owner of the application object; destroyed at process exit.
std::unique_ptr<GameApplication>& holder() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

constexpr pd::Size kDesignResolution{1024.0f, 768.0f};
constexpr float kFrameInterval = 1.0f / 60.0f;

}  // namespace

namespace pd {

void appInit(_JNIEnv* env) {
    (void)env;
    log(LogLevel::Debug, "main", "app init: creating the application");
    holder().reset(new GameApplication());  // destroys an instance left from an earlier init
}

}  // namespace pd

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

GameApplication* GameApplication::instance() { return holder().get(); }

void GameApplication::initGLContextAttrs() {
    pd::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
    // The host makes its context next, which takes the driver longer than decoding the splash.
    preloadFirstScene();
}

bool GameApplication::applicationDidFinishLaunching() {
    pd::Director& director = pd::Director::instance();
    // The host made the GL view before launching; the engine has no view of its own to make.
    director.setDisplayStats(false);

    // Read before the design resolution is set, so this is the surface in pixels.
    ResolutionSize = director.getVisibleSize();
    Device_Resosultion_Height = ResolutionSize.height;
    director.setDesignResolutionSize(kDesignResolution);

    // Exact fit fills the surface, so design units need no further correction.
    SCALE_RATIO_X = 1.0f;
    SCALE_RATIO_Y = 1.0f;
    SCALE_RATIO = 1.0f;

    if (MUSIC == 1) {
        pd::StartupTimeline::Span span("background music started");
        pd::AudioEngine::instance().play2d("BGFSSound.mp3", true, static_cast<float>(MUSIC));
    }

    setAnimationInterval(kFrameInterval);
    pd::Scene* first = nullptr;
    {
        pd::StartupTimeline::Span span("first scene built");
        first = createFirstScene();
    }
    director.runWithScene(first);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    pd::Director::instance().stopAnimation();
    // Pause, resume, pause: whatever state a sound was in, it ends paused.
    pd::AudioEngine& audio = pd::AudioEngine::instance();
    audio.pauseAll();
    audio.resumeAll();
    audio.pauseAll();
}

void GameApplication::applicationWillEnterForeground() { pd::Director::instance().startAnimation(); }

void GameApplication::GetBannerHeight(pd::Node* layer) { fitLayerToBanner(layer); }

void GameApplication::resetSharedState() { resetGlobals(); }

std::string GameApplication::setGlobal(const std::string& name, const std::vector<int>& values) {
    struct Whole {
        const char* name;
        int* global;
    };
    const Whole wholes[] = {{"MUSIC", &MUSIC}, {"LevelNo", &LevelNo}, {"ToyNo", &ToyNo}, {"SNAP", &SNAP}};
    struct Flag {
        const char* name;
        bool* global;
    };
    const Flag flags[] = {{"LockManage", &LockManage}, {"RateUsManage", &RateUsManage}, {"IsMoreGames", &IsMoreGames}};
    constexpr int kDecoSlots = static_cast<int>(sizeof DecoItem / sizeof DecoItem[0]);

    for (const Whole& w : wholes) {
        if (name != w.name) continue;
        if (values.size() != 1) return name + " takes one value";
        *w.global = values[0];
        return "";
    }
    for (const Flag& f : flags) {
        if (name != f.name) continue;
        if (values.size() != 1 || (values[0] != 0 && values[0] != 1)) return name + " takes 0 or 1";
        *f.global = values[0] == 1;
        return "";
    }
    if (name == "DecoItem") {
        if (values.empty() || static_cast<int>(values.size()) > kDecoSlots) {
            return "DecoItem takes 1 to " + std::to_string(kDecoSlots) + " values, from index 0";
        }
        for (size_t i = 0; i < values.size(); ++i) DecoItem[i] = values[i];
        return "";
    }
    return "there is no whole-number global " + name;
}

pd::Scene* GameApplication::createSceneNamed(const std::string& name) { return ::createSceneNamed(name); }

std::vector<GameApplication::GlobalValue> GameApplication::describeGlobals() {
    auto number = [](const char* name, double v) { return GlobalValue{name, {v}, false}; };
    auto flag = [](const char* name, bool v) { return GlobalValue{name, {v ? 1.0 : 0.0}, true}; };
    std::vector<GlobalValue> out = {
        number("MUSIC", MUSIC),
        number("LevelNo", LevelNo),
        number("SCALE_RATIO_X", static_cast<double>(SCALE_RATIO_X)),
        number("SCALE_RATIO_Y", static_cast<double>(SCALE_RATIO_Y)),
        number("SCALE_RATIO", static_cast<double>(SCALE_RATIO)),
        GlobalValue{"ResolutionSize",
                    {static_cast<double>(ResolutionSize.width), static_cast<double>(ResolutionSize.height)},
                    false},
        number("Device_Resosultion_Height", static_cast<double>(Device_Resosultion_Height)),
        number("ToyNo", ToyNo),
        GlobalValue{"DecoItem", {}, false},
        number("SNAP", SNAP),
        flag("LockManage", LockManage),
        flag("RateUsManage", RateUsManage),
        flag("IsMoreGames", IsMoreGames),
        flag("zentrovaRewardListener", zentrovaRewardListener != nullptr),
    };
    for (auto& g : out) {
        if (g.name == "DecoItem") {
            for (int v : DecoItem) g.values.push_back(v);
        }
    }
    return out;
}
