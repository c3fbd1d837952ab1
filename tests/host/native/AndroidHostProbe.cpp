// The JVM test's view into the game under the Android host: native methods of
// org.puppyday.test.AndroidHostProbe that make the GL context the stand-in surface view asks
// for (a headless EGL context, standing in for the view's window surface) and report what a
// player would see: the scene stack, the surface fit, the sounds, a screenshot.
#include <jni.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameApplication.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/jni/JniJavaBridge.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/gl/EglHeadlessContext.h"
#include "engine/render/gl/GlesRenderer.h"
#include "engine/scene/Scene.h"
#include "platform/android/AndroidHost.h"
#include "state/Globals.h"

namespace {

std::unique_ptr<pd::EglHeadlessContext>& context() {
    static std::unique_ptr<pd::EglHeadlessContext> current;
    return current;
}

}  // namespace

// A new context replaces the old one, which dies with every GL object in it: what a device
// does to an app whose surface was destroyed.
extern "C" JNIEXPORT jboolean JNICALL Java_org_puppyday_test_AndroidHostProbe_makeContext(JNIEnv*, jclass) {
    context().reset();
    std::string error;
    context() = pd::EglHeadlessContext::create(error);
    if (!context()) pd::log(pd::LogLevel::Error, "test", "no headless GL context: %s", error.c_str());
    return context() ? JNI_TRUE : JNI_FALSE;
}

// A driver that hands the surface no usable context: nothing is current on the thread.
extern "C" JNIEXPORT jboolean JNICALL Java_org_puppyday_test_AndroidHostProbe_makeNoContext(JNIEnv*, jclass) {
    context().reset();
    return JNI_TRUE;
}

// Game thread: what the leave-level popup does when the player stays (every paused sound plays on).
extern "C" JNIEXPORT void JNICALL Java_org_puppyday_test_AndroidHostProbe_resumeAllSounds(JNIEnv*, jclass) {
    pd::AudioEngine::instance().resumeAll();
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_test_AndroidHostProbe_drawOffscreen(JNIEnv*, jclass) {
    pd::AndroidHost::instance().setDrawOffscreen(true);
    pd::AndroidHost::instance().setFixedFrameTime(1.0f / 60.0f);
}

extern "C" JNIEXPORT jstring JNICALL Java_org_puppyday_test_AndroidHostProbe_state(JNIEnv* env, jclass) {
    pd::Director& director = pd::Director::instance();
    const pd::AndroidHost& host = pd::AndroidHost::instance();
    nlohmann::json j;
    j["scene"] = GameApplication::sceneName(director.getRunningScene());
    nlohmann::json stack = nlohmann::json::array();
    for (const pd::Scene* scene : director.getSceneStack()) stack.push_back(GameApplication::sceneName(scene));
    j["stack"] = stack;
    j["launched"] = host.isLaunched();
    j["endRequested"] = director.isEndRequested();
    j["overlappingCalls"] = host.overlappingCalls();
    j["inTransition"] = director.isInTransition();
    j["levelNo"] = LevelNo;
    j["lockManage"] = LockManage;
    j["rateUsManage"] = RateUsManage;
    j["paused"] = host.isPaused();
    j["animating"] = director.isAnimating();
    j["time"] = director.getTotalTime();
    j["visible"] = {director.getVisibleSize().width, director.getVisibleSize().height};
    j["resolution"] = {ResolutionSize.width, ResolutionSize.height};
    j["deviceHeight"] = Device_Resosultion_Height;
    j["scaleRatio"] = {SCALE_RATIO_X, SCALE_RATIO_Y, SCALE_RATIO};
    j["renderer"] = host.renderer() ? host.renderer()->describe() : "none";
    j["uploadedTextures"] = host.renderer() ? host.renderer()->uploadedTextureCount() : 0;
    j["drawCalls"] = host.renderer() ? host.renderer()->lastFrameStats().drawCalls : 0;
    nlohmann::json sounds = nlohmann::json::array();
    for (const auto& s : pd::AudioEngine::instance().activeSounds()) {
        sounds.push_back({{"file", s.file},
                          {"loop", s.loop},
                          {"state", s.state == pd::AudioEngine::State::Playing ? "playing" : "paused"}});
    }
    j["sounds"] = sounds;
    return env->NewStringUTF(j.dump().c_str());
}

// Renderer thread only (the context is current there). Returns how many different colours a
// coarse grid of the picture holds (0 when nothing could be read or written), so the test
// tells a drawn scene from a blank or cleared surface.
extern "C" JNIEXPORT jint JNICALL Java_org_puppyday_test_AndroidHostProbe_screenshot(JNIEnv* env, jclass,
                                                                                     jstring path) {
    pd::GlesRenderer* renderer = pd::AndroidHost::instance().renderer();
    if (!renderer) return 0;
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = renderer->readSurfacePixels(width, height);
    const std::vector<uint8_t> png = pd::PngEncoder::encode(pixels, width, height);
    if (png.empty()) return 0;
    std::ofstream out(pd::JniJavaBridge::utf8Of(env, path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.good()) return 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 16) {
        for (int x = 0; x < width; x += 16) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
            colours.insert(static_cast<uint32_t>(pixels[at]) << 16 | static_cast<uint32_t>(pixels[at + 1]) << 8 |
                           pixels[at + 2]);
        }
    }
    return static_cast<jint>(colours.size());
}
