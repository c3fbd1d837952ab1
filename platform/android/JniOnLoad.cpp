// The library's entry from the VM: installs the JNI Java bridge with the app's class loader
// and, in the app's library (and the JVM test of the Android host), sends the log to the
// platform and runs the game's app-init hook. The host-bridge JVM test loads the same code
// without a game application, so it builds without PUPPYDAY_APP_INIT_ON_LOAD.
#include <jni.h>

#include <memory>

#include "engine/platform/jni/JniJavaBridge.h"
#include "host/HostClassNames.h"
#if defined(PUPPYDAY_APP_INIT_ON_LOAD)
#include "engine/platform/AppInit.h"
#include "platform/android/HostPlatform.h"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Here FindClass still sees the app's classes (those of the loader that loads this library);
    // the game thread's calls later need that loader kept.
    jobject loader = pd::JniJavaBridge::classLoaderOf(env, HostClassNames::kRewardedVideo);
    pd::JavaBridge::setInstance(std::make_unique<pd::JniJavaBridge>(vm, loader));
    if (loader) env->DeleteLocalRef(loader);
#if defined(PUPPYDAY_APP_INIT_ON_LOAD)
    pd::installHostLog();
    // The hook names the environment by the NDK's type; the desktop JDK spells it differently.
    pd::appInit(reinterpret_cast<_JNIEnv*>(env));
#endif
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    pd::JavaBridge::setInstance(nullptr);
}
