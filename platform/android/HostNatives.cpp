// The native methods of org.puppyday.app.GameNatives: the activity's and its GL surface view's
// way into the game. Creation and input come from the UI thread; the surface, frame and
// lifecycle calls come from the view's renderer thread, which is the game thread (the Java side
// posts pause and resume there). Everything is handed to the AndroidHost.
#include <jni.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/jni/JniJavaBridge.h"
#include "platform/android/AndroidHost.h"
#include "platform/android/HostPlatform.h"

namespace {

pd::AndroidHost& host() { return pd::AndroidHost::instance(); }

}  // namespace

// The surface attributes the game asks for, in the order the view's config chooser takes them:
// red, green, blue, alpha, depth, stencil (bits), then the multisampling count.
extern "C" JNIEXPORT jintArray JNICALL Java_org_puppyday_app_GameNatives_contextAttributes(JNIEnv* env, jclass) {
    if (pd::Application* app = pd::Application::getInstance()) app->initGLContextAttrs();
    const pd::GLContextAttrs attrs = pd::Application::getGLContextAttrs();
    const jint values[] = {attrs.redBits,   attrs.greenBits,   attrs.blueBits,          attrs.alphaBits,
                           attrs.depthBits, attrs.stencilBits, attrs.multisamplingCount};
    constexpr jsize kCount = static_cast<jsize>(sizeof values / sizeof values[0]);
    jintArray array = env->NewIntArray(kCount);
    if (array) env->SetIntArrayRegion(array, 0, kCount, values);
    return array;
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_init(JNIEnv* env, jclass, jobject assets,
                                                                         jstring filesDir) {
    std::unique_ptr<pd::FileSystem> files;
    if (host().wantsFileSystem()) files = pd::makeHostFileSystem(env, assets, pd::JniJavaBridge::utf8Of(env, filesDir));
    host().activityCreated(std::move(files));
}

extern "C" JNIEXPORT jboolean JNICALL Java_org_puppyday_app_GameNatives_surfaceCreated(JNIEnv*, jclass) {
    return host().surfaceCreated() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_surfaceChanged(JNIEnv*, jclass, jint width,
                                                                                   jint height) {
    host().surfaceChanged(width, height);
}

extern "C" JNIEXPORT jboolean JNICALL Java_org_puppyday_app_GameNatives_drawFrame(JNIEnv*, jclass) {
    return host().drawFrame() ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_touch(JNIEnv*, jclass, jint action, jint pointerId,
                                                                          jfloat x, jfloat y) {
    if (action < 0 || action > static_cast<jint>(pd::AndroidHost::TouchAction::Cancel)) return;
    host().queueTouch(static_cast<pd::AndroidHost::TouchAction>(action), pointerId, x, y);
}

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_backKey(JNIEnv*, jclass) { host().queueBackKey(); }

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_pause(JNIEnv*, jclass) { host().pause(); }

extern "C" JNIEXPORT void JNICALL Java_org_puppyday_app_GameNatives_resume(JNIEnv*, jclass) { host().resume(); }
