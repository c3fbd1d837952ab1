// The library's entry from the VM: installs the JNI Java bridge with the app's class loader
// and, on Android, runs the game's app-init hook. The JVM test loads the same code without a
// game application, so the hook is only called on Android.
#include <jni.h>

#include <memory>

#include "engine/platform/jni/JniJavaBridge.h"
#include "host/HostClassNames.h"
#if defined(__ANDROID__)
#include "engine/platform/AppInit.h"
#endif

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Here FindClass still sees the app's classes (those of the loader that loads this library);
    // the game thread's calls later need that loader kept.
    jobject loader = pd::JniJavaBridge::classLoaderOf(env, HostClassNames::kRewardedVideo);
    pd::JavaBridge::setInstance(std::make_unique<pd::JniJavaBridge>(vm, loader));
    if (loader) env->DeleteLocalRef(loader);
#if defined(__ANDROID__)
    pd::appInit(env);
#endif
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    pd::JavaBridge::setInstance(nullptr);
}
