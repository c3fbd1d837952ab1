// JniJavaBridge: pd::JavaBridge over real JNI, for Android and the JVM test. It holds the
// JavaVM (which must outlive it) and a global reference to the class loader of the app's
// classes, so that calls from a native thread find the app's classes and not only the
// system's. The Android glue makes it in JNI_OnLoad and installs it; after that it is used on
// the game thread, which it attaches to the VM when it is not attached already (and detaches
// when that thread ends).
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace pd {

class JniJavaBridge : public JavaBridge {
public:
    /// `classLoader` may be null: classes are then found with JNI FindClass. The bridge keeps
    /// its own global reference; the caller keeps its local one.
    JniJavaBridge(JavaVM* vm, jobject classLoader);
    ~JniJavaBridge() override;
    JniJavaBridge(const JniJavaBridge&) = delete;
    JniJavaBridge& operator=(const JniJavaBridge&) = delete;

    /// The loader that defined `className` (slashes), found with FindClass on `env`: call it
    /// where FindClass sees the app's classes (JNI_OnLoad, or a native method of the app).
    /// A new local reference, or null when the class is missing (the exception is cleared).
    static jobject classLoaderOf(JNIEnv* env, const char* className);

    /// A Java string as standard UTF-8 (not JNI's modified UTF-8); null reads as "".
    static std::string utf8Of(JNIEnv* env, jstring text);

    /// Switches to another class loader (null: FindClass).
    void setClassLoader(jobject classLoader);

    /// The calling thread's JNIEnv, attaching the thread when needed; null when that fails.
    JNIEnv* getEnv();

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<JavaArg>& args) override;

private:
    enum class Returns { Void, String };
    /// Looks up and calls the method; fills `answer` for a String method. False when the call
    /// was not made or ended in a Java exception.
    bool call(const std::string& className, const std::string& method, const std::string& signature,
              const std::vector<JavaArg>& args, Returns returns, std::optional<std::string>* answer);
    jclass findClass(JNIEnv* env, const std::string& className);

    JavaVM* vm_ = nullptr;
    jobject classLoader_ = nullptr;  // global reference, or null
    jmethodID loadClass_ = nullptr;  // ClassLoader.loadClass(String)
};

}  // namespace pd
