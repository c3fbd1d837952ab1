#include "app/GameApplication.h"

#include <memory>
#include <string>

#include "app/FirstScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StartupTimeline.h"
#include "engine/core/Director.h"
#include "engine/platform/AppInit.h"
#include "host/ZentrovaCallbacks.h"
#include "scenes/SceneRoutes.h"
#include "scenes/StackRules.h"
#include "scenes/activities/BannerFit.h"
#include "state/Globals.h"

namespace {

// The single owner of the application object; destroyed at process exit.
std::unique_ptr<GameApplication>& holder() {
    // Constructed on the first call and empty until appInit fills it, so instance() returns null
    // before then.
    static std::unique_ptr<GameApplication> app;
    return app;
}

// With exact fit the two axes stretch separately: a 1920 by 1080 surface gives 1.875 across and
// about 1.41 down.
constexpr pd::Size kDesignResolution{1024.0f, 768.0f};
constexpr float kFrameInterval = 1.0f / 60.0f;

}  // namespace

namespace pd {

void appInit(_JNIEnv* env) {
    (void)env;
    log(LogLevel::Debug, "main", "app init: creating the application");
    // The new object is constructed before reset destroys the old one, so on a repeated init both
    // exist for a moment.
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
    // The ratios load as 0, a factor that would collapse coordinates to the origin, so they are
    // set before the first scene is built.
    SCALE_RATIO_Y = 1.0f;
    SCALE_RATIO = 1.0f;

    if (MUSIC == 1) {
        pd::StartupTimeline::Span span("background music started");
        // Inside this branch MUSIC is 1, so the last argument is 1.0f.
        pd::AudioEngine::instance().play2d("BGFSSound.mp3", true, static_cast<float>(MUSIC));
    }

    setAnimationInterval(kFrameInterval);
    // Declared outside the braces so that the pointer outlives the span, whose block ends before
    // runWithScene and covers the creation alone.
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

void GameApplication::resetSharedState() {
    resetGlobals();
    ZentrovaSetUnclaimedRewardKeeper(nullptr);  // a new launch owes no reward
}

std::string GameApplication::setGlobal(const std::string& name, const std::vector<int>& values) {
    return ::setGlobal(name, values);
}

// The leading :: picks the free function; without it the name would find this member and call
// itself without end.
pd::Scene* GameApplication::createSceneNamed(const std::string& name) { return ::createSceneNamed(name); }

std::string GameApplication::sceneName(const pd::Scene* scene) { return screenName(scene); }

std::string GameApplication::sceneStackProblem() { return ::sceneStackProblem(); }

std::vector<GameApplication::GlobalValue> GameApplication::describeGlobals() { return ::describeGlobals(); }
