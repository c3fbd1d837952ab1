// The JVM test's way into the game: native methods of org.puppyday.test.GameSide that make one
// Zentrova or AdSponsor call each (or set up the state around it) and hand the result back to
// Java, where the test checks what arrived on the host's side.
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/jni/JniJavaBridge.h"
#include "host/AdSponsor.h"
#include "host/Zentrova.h"
#include "host/ZentrovaRewardListener.h"
#include "state/Globals.h"

namespace {

// Records the rewarded-video events it is told about, with LockManage as it was at that moment.
class RecordingListener final : public ZentrovaRewardListener {
public:
    explicit RecordingListener(const char* name) : name_(name) {}
    void onRewardAdLoaded() override { record(std::string("Loaded(lock=") + (LockManage ? "1" : "0") + ")"); }
    void onRewardAdFailedToLoad() override { record("Failed"); }
    void onUserEarnedReward() override { record("Earned"); }

    static std::string take() {
        std::string taken;
        taken.swap(events());
        return taken;
    }

private:
    void record(const std::string& event) {
        std::string& all = events();
        if (!all.empty()) all += ",";
        all += name_ + ":" + event;
    }
    static std::string& events() {
        static std::string text;
        return text;
    }
    std::string name_;
};

RecordingListener listenerA("A");
RecordingListener listenerB("B");

std::string& capturedLog() {
    static std::string lines;
    return lines;
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);  // the test passes ASCII here
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

std::string fromBytes(JNIEnv* env, jbyteArray bytes) {
    if (!bytes) return {};
    std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(&out[0]));
    return out;
}

jbyteArray toBytes(JNIEnv* env, const std::string& text) {
    const jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (bytes)
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return bytes;
}

pd::JniJavaBridge* jniBridge() { return dynamic_cast<pd::JniJavaBridge*>(&pd::JavaBridge::instance()); }

}  // namespace

#define GAME_SIDE(returns, name) extern "C" JNIEXPORT returns JNICALL Java_org_puppyday_test_GameSide_##name

GAME_SIDE(jboolean, isIconADLoaded)(JNIEnv*, jclass) { return Zentrova::isIconADLoaded() ? JNI_TRUE : JNI_FALSE; }
GAME_SIDE(jboolean, isInterstitalADLoaded)(JNIEnv*, jclass) {
    return Zentrova::isInterstitalADLoaded() ? JNI_TRUE : JNI_FALSE;
}
GAME_SIDE(jint, getBannerHeight)(JNIEnv*, jclass) { return Zentrova::getBannerHeight(); }
GAME_SIDE(void, showBannerAdsTop)(JNIEnv*, jclass) { Zentrova::showBannerAdsTop(); }
GAME_SIDE(void, hideBannerAds)(JNIEnv*, jclass) { Zentrova::hideBannerAds(); }
GAME_SIDE(void, showInterstitialAds)(JNIEnv*, jclass) { Zentrova::showInterstitialAds(); }
GAME_SIDE(void, showRectangleBanner)(JNIEnv*, jclass, jint position) { Zentrova::showRectangleBanner(position); }
GAME_SIDE(void, hideRectangleBanner)(JNIEnv*, jclass) { Zentrova::hideRectangleBanner(); }
GAME_SIDE(void, showRewardAds)(JNIEnv*, jclass) { Zentrova::showRewardAds(); }
GAME_SIDE(void, showMoreApps)(JNIEnv*, jclass) { Zentrova::showMoreApps(); }
GAME_SIDE(void, showIconAd)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat w, jfloat h) {
    Zentrova::showIconAd(x, y, w, h);
}
GAME_SIDE(void, hideIconAd)(JNIEnv*, jclass) { Zentrova::hideIconAd(); }

GAME_SIDE(void, RateGame)(JNIEnv*, jclass) { AdSponsor::RateGame(); }
GAME_SIDE(void, AppOpenMethod)(JNIEnv*, jclass) { AdSponsor::AppOpenMethod(); }
GAME_SIDE(void, showVideoSponsorAds)(JNIEnv*, jclass) { AdSponsor::showVideoSponsorAds(); }
GAME_SIDE(void, ShareImage)(JNIEnv* env, jclass, jbyteArray utf8Name) {
    AdSponsor::ShareImage(fromBytes(env, utf8Name));
}

GAME_SIDE(void, setSurfaceSize)(JNIEnv*, jclass, jfloat width, jfloat height) {
    pd::Director::instance().setSurfaceSize(pd::Size{width, height});
}

// 0 removes the listener; 1 and 2 install listener A or B.
GAME_SIDE(void, setListener)(JNIEnv*, jclass, jint which) {
    if (which == 0) {
        Zentrova::removeZentrovaRewardListener();
    } else {
        Zentrova::setZentrovaRewardListener(which == 1 ? &listenerA : &listenerB);
    }
}
GAME_SIDE(jstring, takeListenerEvents)(JNIEnv* env, jclass) {
    return env->NewStringUTF(RecordingListener::take().c_str());
}
GAME_SIDE(jboolean, lockManage)(JNIEnv*, jclass) { return LockManage ? JNI_TRUE : JNI_FALSE; }
GAME_SIDE(void, resetGlobals)(JNIEnv*, jclass) { GameApplication::resetSharedState(); }

GAME_SIDE(void, captureLog)(JNIEnv*, jclass) {
    pd::resetLogOnce();
    pd::setLogSink([](pd::LogLevel, const std::string& tag, const std::string& message) {
        capturedLog() += tag + ": " + message + "\n";
    });
}
// The captured lines as UTF-8 (a garbled answer may hold any bytes), cleared.
GAME_SIDE(jbyteArray, takeLog)(JNIEnv* env, jclass) {
    std::string lines;
    lines.swap(capturedLog());
    return toBytes(env, lines);
}

GAME_SIDE(jboolean, useClassLoader)(JNIEnv*, jclass, jobject loader) {
    pd::JniJavaBridge* bridge = jniBridge();
    if (!bridge) return JNI_FALSE;
    bridge->setClassLoader(loader);
    return JNI_TRUE;
}
GAME_SIDE(jboolean, jniBridgeInstalled)(JNIEnv*, jclass) { return jniBridge() ? JNI_TRUE : JNI_FALSE; }

// The game thread of a real host is a native thread the VM did not start.
GAME_SIDE(jboolean, isIconADLoadedOnNativeThread)(JNIEnv*, jclass) {
    bool loaded = false;
    std::thread game([&loaded] { loaded = Zentrova::isIconADLoaded(); });
    game.join();
    return loaded ? JNI_TRUE : JNI_FALSE;
}

// A call as the game could make it, for the bridge's own checks (argument list against signature).
GAME_SIDE(jboolean, rawVoid)
(JNIEnv* env, jclass, jstring className, jstring method, jstring signature, jintArray ints) {
    std::vector<pd::JavaArg> args;
    const jsize count = ints ? env->GetArrayLength(ints) : 0;
    std::vector<jint> values(static_cast<size_t>(count));
    if (count > 0) env->GetIntArrayRegion(ints, 0, count, values.data());
    for (jint value : values) args.push_back(pd::JavaArg::ofInt(value));
    return pd::JavaBridge::instance().callStaticVoid(fromJava(env, className), fromJava(env, method),
                                                     fromJava(env, signature), args)
               ? JNI_TRUE
               : JNI_FALSE;
}
// The answer of a String method as the game received it, in UTF-8; null when there was none.
GAME_SIDE(jbyteArray, rawString)(JNIEnv* env, jclass, jstring className, jstring method, jstring signature) {
    const std::optional<std::string> answer = pd::JavaBridge::instance().callStaticString(
        fromJava(env, className), fromJava(env, method), fromJava(env, signature), {});
    return answer ? toBytes(env, *answer) : nullptr;
}
